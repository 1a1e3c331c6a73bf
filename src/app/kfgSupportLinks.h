#pragma once

#include <QString>

// The addresses of the support commands: the support mailbox and the training document on the
// support web site. Both are settings of the installation (ini section "Support", keys "Mail"
// and "TrainingSite"), with the vendor's addresses as their defaults.

QString kfgSupportMailbox();
// The training site's folder address, ending in "/VIMO//Training//".
QString kfgTrainingSite();
// The training site followed by "VIMO-Training-Users-PTB.pdf".
QString kfgTrainingAddress();
// True for an "http://" or "https://" address with a host.
bool kfgSupportSiteValid(const QString& pAddress);

// The mail body of the feedback (true) or support (false) mail, lines ended by CR LF.
QString kfgSupportMailBody(bool pFeedback);
// The "mailto:" link with the subject and body of the feedback or support mail: spaces as
// "%20", each CR LF as "%0D", every other character as it is.
QString kfgSupportMailLink(const QString& pMailbox, bool pFeedback);
