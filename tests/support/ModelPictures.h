#pragma once

#include <QString>

// Model pictures as the PowerPoint export gets them: two models of a new SQLite repository
// (a wide one, a tall one) rendered once per test process by the model export into EMF and
// PNG files.
namespace officetest {

struct ModelPictures
{
    QString LandscapeEmf;
    QString LandscapePng;
    QString PortraitEmf;
    QString PortraitPng;
    QString Problem;  // why they could not be made; empty when they were
};

const ModelPictures& modelPictures();

}  // namespace officetest
