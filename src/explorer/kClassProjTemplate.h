#pragma once

#include <QString>

#include <vector>

// A filled project template: the groups, first-level models, objects and sub-level types of a
// project to be written in one go. The template dialogs fill it; the main window's project
// creation writes it and puts back the unique names it stored.
class kClassProjTemplate
{
public:
    struct Object
    {
        int ObjectType = 0;
        int OccType = 0;
        QString Name;
        QString Description;
        QString Identifier;
        // 0: the object gets no sub-level model.
        int SublevelType = 0;
    };
    struct Model
    {
        QString Name;
        int ModelType = 0;
        bool Selected = true;
        std::vector<Object> Objects;  // at most MaxObjects
    };
    struct Group
    {
        QString Name;
        bool Selected = true;
        std::vector<Model> Models;  // at most MaxModels
    };

    static constexpr int MaxGroups = 12;
    static constexpr int MaxModels = 5;
    static constexpr int MaxObjects = 16;

    bool GroupTemplate = false;
    QString ProjectName;
    std::vector<Group> Groups;  // at most MaxGroups
};
