#!/usr/bin/env python3
"""Writes src/repository/kRepositorySchema_data.cpp: the column definitions of the 22 tables
of a new repository, and of the older table that the upgrades remove. Run by hand from the
repository root; commit its output.

Each table is a list of (name, type, size, not_null). Runs of numbered columns are expanded
here so that the C++ side holds plain rows, one per column, in the order they are created."""

import os

S, I, D, T, M, C, F, B = "Smallint", "Integer", "DateTime", "Text", "Memo", "Currency", "Double", "Blob"
NN, NL = True, False


def col(name, typ, null, size=0):
    return (name, typ, size, null)


def run(fmt, numbers, typ, null, size=0):
    return [col(fmt.format(n), typ, null, size) for n in numbers]


AUDIT = [
    col("CreationGUID", T, NL, 40),
    col("CreationUser", T, NL, 60),
    col("CreationMachine", T, NL, 60),
    col("CreationDate", D, NL),
    col("LastChangeUser", T, NL, 60),
    col("LastChangeMachine", T, NL, 60),
    col("LastChangeDate", D, NL),
]
R01_13 = range(1, 14)
R21_40 = range(21, 41)
R01_10_21_40 = list(range(1, 11)) + list(range(21, 41))

tables = []

tables.append(("dbDatabase", [
    col("DatabaseID", T, NN, 40),
    col("Name", T, NN, 90),
    col("Description", T, NL, 250),
    *run("Option{:02d}", range(1, 6), S, NN),
    *AUDIT]))

tables.append(("dbGroup", [
    col("GroupID", T, NN, 40),
    col("DatabaseID", T, NN, 40),
    col("GroupLevel", S, NN),
    col("Name", T, NL, 90),
    col("Identifier", T, NL, 30),
    col("Description", T, NL, 250),
    col("PersonResponsible", T, NL, 200),
    col("Link1", T, NL, 110),
    col("Link1Title", T, NL, 100),
    col("Link1Parameter", T, NL, 250),
    col("LNCTitle", T, NL, 80),
    *run("FreeText{:02d}", R01_13, T, NL, 250),
    *run("FreeValue{:02d}", R01_13, C, NL),
    col("GroupIDParent", T, NL, 40),
    *AUDIT]))

tables.append(("dbModel", [
    col("ModelID", T, NN, 40),
    col("GroupID", T, NN, 40),
    col("ModelType", S, NN),
    col("ModelLevel", S, NN),
    col("ModelStatus", S, NL),
    col("Width", S, NN),
    col("Height", S, NN),
    col("Name", T, NL, 250),
    col("Identifier", T, NL, 30),
    col("FullName", T, NL, 250),
    col("Description", T, NL, 250),
    col("Example", T, NL, 250),
    col("PersonResponsible", T, NL, 200),
    col("Author", T, NL, 50),
    *run("Link{}", range(1, 4), T, NL, 110),
    *run("Link{}Title", range(1, 4), T, NL, 100),
    *run("Link{}Parameter", range(1, 4), T, NL, 250),
    col("LNCTitle", T, NL, 80),
    col("Release", T, NL, 16),
    *run("Bench{}Value", range(1, 5), C, NL),
    *run("Bench{}Unit", range(1, 5), T, NL, 50),
    *run("Bench{}Desc", range(1, 5), T, NL, 250),
    col("FlagOpen", S, NN),
    *run("FreeText{:02d}", R01_13, T, NL, 250),
    *run("FreeValue{:02d}", R01_13, C, NL),
    col("ModelIDParent", T, NL, 40),
    *AUDIT]))

tables.append(("dbProject", [
    col("ProjectID", T, NN, 40),
    col("Status", S, NN),
    col("DatabaseID", T, NN, 40),
    col("Project", T, NL, 90),
    col("BusinessUnit", T, NL, 80),
    col("Program", T, NL, 80),
    col("Description", T, NL, 250),
    col("Deliverables", T, NL, 250),
    col("Benefits", T, NL, 250),
    col("RisksNoExecution", T, NL, 250),
    col("Sponsors", T, NL, 100),
    col("Employees", T, NL, 100),
    col("Consultants", T, NL, 100),
    col("KPIAlignment", S, NN),
    col("KPIImportance", S, NN),
    col("KPIImpact", S, NN),
    col("KPIAdherence", S, NN),
    col("KPIConsensus", S, NN),
    col("Duration", F, NL),
    col("FteEmployees", F, NL),
    col("FteConsultants", F, NL),
    *run("Investments{}", range(1, 6), I, NN),
    *run("Expenses{}", range(1, 6), I, NN),
    *run("Savings{}", range(1, 6), I, NN),
    col("Conclusions", T, NL, 250),
    col("Priority", S, NL),
    col("StartDate", D, NL),
    col("FlagOpen", S, NN)]))

tables.append(("dbProjectStatus", [
    col("Status", S, NN),
    col("Description", T, NN, 60)]))

tables.append(("dbObject", [
    col("ObjectID", T, NN, 40),
    col("GroupID", T, NN, 40),
    col("ModelIDChild", T, NL, 40),
    col("ModelIDAlloc", T, NL, 40),
    col("ObjectType", S, NN),
    col("Status", S, NL),
    col("Subtype", S, NL),
    col("Name", T, NL, 250),
    col("Identifier", T, NL, 30),
    col("FullName", T, NL, 250),
    col("Description", M, NL),
    col("Example", T, NL, 250),
    col("PersonResponsible", T, NL, 200),
    col("Author", T, NL, 50),
    *run("Link{}", range(1, 4), T, NL, 250),
    *run("Link{}Title", range(1, 4), T, NL, 100),
    *run("Link{}Parameter", range(1, 4), T, NL, 250),
    col("ExternSystem", T, NL, 32),
    col("LNCTitle", T, NL, 80),
    col("Release", T, NL, 16),
    col("Keyword", T, NL, 80),
    col("FrequencyDaily", I, NL),
    col("FrequencyWeekly", I, NL),
    col("FrequencyMonthly", I, NL),
    col("FrequencyAnnually", I, NL),
    col("VolumeValue", I, NL),
    col("VolumePeriodValue", C, NL),
    col("VolumePeriodUnit", S, NL),
    *run("Bench{}Value", range(1, 5), C, NL),
    *run("Bench{}Unit", range(1, 5), T, NL, 50),
    *run("Bench{}Desc", range(1, 5), T, NL, 250),
    col("TimeWait", C, NL),
    col("TimeOrientation", C, NL),
    col("TimeProcessing", C, NL),
    col("TimeThroughput", C, NL),
    col("TimeUnit", S, NL),
    col("CostTotal", C, NL),
    col("CostMaterial", C, NL),
    col("CostPersonnel", C, NL),
    col("CostOperating", C, NL),
    col("CostEnergy", C, NL),
    col("CostOverhead", C, NL),
    col("CostMaintenance", C, NL),
    col("CostFinancial", C, NL),
    col("CostOthers", C, NL),
    col("CostUnit", S, NL),
    *run("FreeText{:02d}", R01_13, T, NL, 250),
    *run("FreeText{:02d}", R21_40, T, NL, 250),
    *run("FreeValue{:02d}", R01_13, C, NL),
    *run("FreeValue{:02d}", R21_40, C, NL),
    col("BlobImage", B, NL),
    col("FlagOpen", S, NN),
    *AUDIT,
    col("NamePosition", S, NL)]))

tables.append(("dbObjectOcc", [
    col("ObjectOccID", T, NN, 40),
    col("ObjectID", T, NN, 40),
    col("ModelID", T, NN, 40),
    col("ObjectOccType", S, NL),
    col("PositionX", S, NN),
    col("PositionY", S, NN),
    col("SizeX", S, NN),
    col("SizeY", S, NN),
    col("SizeLane", S, NL),
    col("Color", I, NN),
    col("ColorLaneHead", I, NL),
    col("BorderLine", S, NL),
    col("BorderSize", S, NL),
    col("BorderColor", I, NL),
    col("BorderStyle", S, NL),
    col("FontName", T, NL, 250),
    col("FontSize", S, NL),
    col("FontColor", I, NL),
    col("FontStyle", S, NL),
    col("NamePosition", S, NL),
    col("ZOrder", I, NL),
    col("FlagOpen", S, NN),
    col("FlagHideName", S, NL),
    *AUDIT]))

tables.append(("dbConnector", [
    col("ConnectorID", T, NN, 40),
    col("GroupID", T, NN, 40),
    col("ConnectorType", S, NN),
    col("ObjectIDOrigin", T, NN, 40),
    col("ObjectIDDestiny", T, NN, 40),
    col("Name", T, NL, 250),
    col("Identifier", T, NL, 30),
    col("Description", T, NL, 250),
    col("Example", T, NL, 250),
    col("FlagOpen", S, NN),
    *run("FreeText{:02d}", R01_13, T, NL, 250),
    *run("FreeValue{:02d}", R01_13, C, NL),
    *AUDIT]))

points = []
for n in range(1, 7):
    points.append(col("Point{}X".format(n), S, NN if n <= 2 else NL))
    points.append(col("Point{}Y".format(n), S, NN if n <= 2 else NL))
tables.append(("dbConnectorOcc", [
    col("ConnectorOccID", T, NN, 40),
    col("ConnectorID", T, NN, 40),
    col("ModelID", T, NN, 40),
    col("ObjectOccIDOrigin", T, NN, 40),
    col("ObjectOccIDDestiny", T, NN, 40),
    col("QuantPoints", S, NN),
    col("DockOrigin", S, NN),
    col("DockDestiny", S, NN),
    col("BreakX", S, NN),
    col("BreakY", S, NN),
    *points,
    col("FlagOpen", S, NN)]))

tables.append(("dbDimensionType", [
    col("DimensionType", S, NN),
    col("Description", T, NN, 60),
    col("ListPosition", S, NL)]))

tables.append(("dbModelType", [
    col("ModelType", S, NN),
    col("Description", T, NN, 60),
    col("AvailableSinceLevelOne", S, NL),
    col("AutoHeader", S, NL),
    col("ListPosition", S, NL)]))

labels = []
for n in R01_10_21_40:
    labels.append(col("FreeText{:02d}Label".format(n), T, NL, 40))
    labels.append(col("FreeText{:02d}Combo".format(n), T, NL, 250))
for n in R01_10_21_40:
    labels.append(col("FreeValue{:02d}Label".format(n), T, NL, 40))
    labels.append(col("FreeValue{:02d}Combo".format(n), T, NL, 150))
tables.append(("dbObjectType", [
    col("ObjectType", S, NN),
    col("Description", T, NN, 60),
    col("SizeX", I, NL),
    col("SizeY", I, NL),
    col("ColorR", S, NL),
    col("ColorG", S, NL),
    col("ColorB", S, NL),
    col("Color", I, NL),
    col("NameUniqueness", S, NL),
    col("NameAutobreak", S, NL),
    col("DrawShadow", S, NL),
    col("Draw3D", S, NL),
    col("DimensionType", S, NL),
    col("ListPosition", S, NL),
    col("TabExecution", S, NL),
    col("TabTimes", S, NL),
    col("TabCosts", S, NL),
    col("TabLinks", S, NL),
    *labels,
    col("VisioStencilName", T, NL, 60),
    col("VisioStencilAlternative", T, NL, 60),
    # Read by the methodology loader and the colour themes; no upgrade adds them to a
    # repository created at the current level, so they belong to the creation list.
    col("BorderColor", I, NL),
    col("ColorLaneHead", I, NL)]))

tables.append(("dbObjectTypeAlternative", [
    col("ObjectType", S, NN),
    col("ObjectTypeAlternative", S, NN),
    col("ListPosition", S, NL)]))

tables.append(("dbConnectorType", [
    col("ConnectorType", S, NN),
    col("Description", T, NN, 60),
    col("LineStyle", S, NL),
    col("ArrowOrigin", S, NL),
    col("ArrowDestiny", S, NL)]))

sublevels = []
for n in range(1, 6):
    sublevels.append(col("SubLevelType{}".format(n), S, NL))
    sublevels.append(col("SublevelWithOcc{}".format(n), S, NL))
tables.append(("dbModelObject", [
    col("ModelType", S, NN),
    col("ListPosition", S, NN),
    col("ObjectType", S, NN),
    col("ObjOccType", S, NL),
    *sublevels,
    col("AvailableOnToolbar", S, NL),
    col("CanCreateObjectDef", S, NL)]))

tables.append(("dbModelConnector", [
    col("ModelType", S, NN),
    col("ObjectTypeOrigin", S, NN),
    col("ObjectTypeDestiny", S, NN),
    col("ConnectorType", S, NN),
    col("ComboPosition", S, NL)]))

tables.append(("dbUserProfile", [
    col("UserProfile", T, NN, 40),
    col("Description", T, NN, 60),
    *run("Right{:02d}", range(1, 46), S, NN)]))

tables.append(("dbUser", [
    col("UserID", T, NN, 40),
    # Wide enough for a salted Argon2id hash string; a login compares with the hash.
    col("UserPassword", T, NN, 128),
    col("FullName", T, NN, 80),
    col("OptionStrongPassword", S, NL),
    col("OptionDenyWinLogin", S, NL),
    col("Email", T, NL, 100)]))

tables.append(("dbUserDatabase", [
    col("RightID", I, NN),
    col("UserID", T, NN, 40),
    col("UserProfile", T, NL, 40),
    col("DatabaseID", T, NN, 40),
    col("GroupID", T, NL, 40),
    col("ModelID", T, NL, 40),
    col("DateSince", D, NN),
    col("DateUntil", D, NN)]))

tables.append(("dbUserWorking", [
    col("UserID", T, NN, 40),
    col("DateStart", D, NN),
    col("DateLast", D, NN),
    col("ClientComputer", T, NN, 80),
    col("ClientHID", T, NN, 40)]))

# The presence table of repositories before 4.80, which the upgrade to 4.80 drops: known by name
# so that older repositories can be read and upgraded, never part of a new repository.
retired = []
retired.append(("dbClientLog", [
    col("LogID", I, NN),
    col("ClientHID", T, NN, 40),
    col("ClientComputer", T, NN, 80),
    col("ClientUser", T, NN, 80),
    col("DateStart", D, NN),
    col("DateLast", D, NN),
    col("DateEnd", D, NL)]))

tables.append(("dbActionLog", [
    col("ActionID", T, NN, 40),
    col("ActionDate", D, NN),
    col("ActionUser", T, NN, 40),
    col("ActionTitle", T, NN, 250),
    col("Description", M, NL)]))

tables.append(("dbSoftware", [
    col("SoftwareName", T, NN, 40),
    col("SoftwareVersion", S, NL),
    col("SoftwareRelease", S, NL),
    col("SoftwareBuild", S, NL)]))

EXPECTED = {
    "dbDatabase": 15, "dbGroup": 45, "dbModel": 72, "dbProject": 40, "dbProjectStatus": 2,
    "dbObject": 137, "dbObjectOcc": 30, "dbConnector": 43, "dbConnectorOcc": 23,
    "dbDimensionType": 3, "dbModelType": 5, "dbObjectType": 142, "dbObjectTypeAlternative": 3,
    "dbConnectorType": 5, "dbModelObject": 16, "dbModelConnector": 5, "dbUserProfile": 47,
    "dbUser": 6, "dbUserDatabase": 8, "dbUserWorking": 5, "dbClientLog": 7, "dbActionLog": 5,
    "dbSoftware": 4,
}
assert len(tables) == 22
assert len(retired) == 1
for name, cols in tables + retired:
    assert len(cols) == EXPECTED[name], (name, len(cols))
    names = [c[0] for c in cols]
    assert len(set(names)) == len(names), name

ENUM = {S: "Smallint", I: "Integer", D: "DateTime", T: "Text", M: "Memo", C: "Currency", F: "Double",
        B: "Blob"}

out = []
out.append("// Written by tools/gen_schema_data.py; edit the script, not this file.")
out.append('#include "repository/kRepositorySchema.h"')
out.append("")
out.append("namespace {")
out.append("")
out.append("using T = kColumnType;")
out.append("")
for name, cols in tables + retired:
    out.append("const kColumnDef k_{}[] = {{".format(name))
    for c in cols:
        out.append('    {{u"{}", T::{}, {}, {}}},'.format(c[0], ENUM[c[1]], c[2], "true" if c[3] else "false"))
    out.append("};")
    out.append("")
out.append("}  // namespace")
out.append("")
out.append("const std::vector<kTableDef>& kfgRepositoryTables()")
out.append("{")
out.append("    static const std::vector<kTableDef> tables = {")
for name, cols in tables:
    out.append('        {{u"{0}", k_{0}, std::size(k_{0})}},'.format(name))
out.append("    };")
out.append("    return tables;")
out.append("}")
out.append("")
out.append("const std::vector<kTableDef>& kfgRetiredRepositoryTables()")
out.append("{")
out.append("    static const std::vector<kTableDef> tables = {")
for name, cols in retired:
    out.append('        {{u"{0}", k_{0}, std::size(k_{0})}},'.format(name))
out.append("    };")
out.append("    return tables;")
out.append("}")

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
with open(os.path.join(root, "src", "repository", "kRepositorySchema_data.cpp"), "w") as f:
    f.write("\n".join(out) + "\n")
