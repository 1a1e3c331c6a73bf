#pragma once

#include <QString>

// The addresses of the support commands: the support mailbox, the training document on the
// support web site and the release notes on the maker's site. They are settings of the
// installation (ini section "Support", keys "Mail", "TrainingSite" and "ReleaseNotesSite"); the
// two sites have no default, since no host is known to belong to whoever installs the program.

QString kfgSupportMailbox();
// The training site's folder address, ending in "/VIMO//Training//"; empty when unset.
QString kfgTrainingSite();
// The training site followed by "VIMO-Training-Users-PTB.pdf"; empty when unset.
QString kfgTrainingAddress();
// The release-notes site followed by "/VIMO/Update/v490/VIMO-Release-Notes-ESP.pdf"; empty when
// unset.
QString kfgReleaseNotesAddress();
// True for an "http://" or "https://" address with a host.
bool kfgSupportSiteValid(const QString& pAddress);

// The mail body of the feedback (true) or support (false) mail, lines ended by CR LF.
QString kfgSupportMailBody(bool pFeedback);
// The "mailto:" link with the subject and body of the feedback or support mail: spaces as
// "%20", each CR LF as "%0D", every other character as it is.
QString kfgSupportMailLink(const QString& pMailbox, bool pFeedback);
