#pragma once

#include "ExportFixture.h"

#include "methodology/kClassMethodology.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

// A full new repository (schema and standard methodology) per test, copied from one made once
// per test process, with the methodology loaded from it. Model types 21 and 30 carry the AutoHeader
// flag here, so the model header can be tested; every other type does not.
class ExportModelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool exec(const QString& pSql);
    QVariant value(const QString& pSql);

    // Rows of the repository through the record functions.
    void model(const QString& pId, int pType, const QString& pName, const QString& pGroup = QStringLiteral("G1"));
    void object(const QString& pId, int pType, const QString& pName, const QString& pGroup = QStringLiteral("G1"));
    void occurrence(const QString& pId, const QString& pObject, const QString& pModel, int pX, int pY, int pWidth,
                    int pHeight, int pOccType = 0, int pSizeLane = 0, int pZOrder = 0);
    void connector(const QString& pId, const QString& pModel, const QString& pFromOcc, const QString& pToOcc,
                   const QString& pName, int pDockFrom = 13, int pDockTo = 10);

    // The showcase model "M1" (BPMN activities): a pool with two lanes, a start and an end
    // event, three tasks (one typed, one with a green picture), a gateway and labelled
    // connectors. The points a picture must show are described by the members below.
    void buildShowcase();

    // A generated model of that many tasks in a grid, joined in a chain.
    void buildGrid(const QString& pModelId, int pCount);

    // The connector type with an arrow at the destination only.
    int arrowType() const;

    std::unique_ptr<AdoConnection> Connection;
    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<kClassMethodology> Methodology;
    QList<QImage> IconList, StatusList;
    static constexpr unsigned kPictureColor = 0x00C000;  // RGB of the object picture
};
