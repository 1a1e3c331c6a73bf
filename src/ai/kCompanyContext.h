#pragma once

#include <QString>

// The ten texts about the company behind a project, stored one to one in FreeText01 to
// FreeText10 of the project's objects-repository group.
struct kCompanyContext
{
    QString Name;
    QString Website;
    QString Mission;
    QString Industry;
    QString Products;
    QString Services;
    QString Geography;
    QString Regulatory;
    QString Competitors;
    QString ErpSystem;
};
