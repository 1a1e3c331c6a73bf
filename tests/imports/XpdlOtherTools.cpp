/*
 * Builds seven small XPDL documents as byte arrays, each with other habits of writing, and offers
 * a second reading of a file by a Python script to compare with. The builders join fixed text with
 * the blocks that shape and route make; the prefix handed to those two has to be the one the
 * surrounding tags use, or the graphics fall outside the document's namespace. all pairs the
 * documents with file names. independentReading takes a path, not bytes, so a document has to be
 * written to disk before it can be read that way. No state is kept between calls.
 */
#include "XpdlOtherTools.h"

#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QProcess>

namespace xpdlothers {

namespace {

// One graphics block with the element's own tags: the prefix, the lane named, the colours.
QByteArray shape(const QByteArray& pPrefix, int pX, int pY, int pWidth, int pHeight, const QByteArray& pMore = {})
{
    // pMore is pasted into the opening tag as it stands, so it has to be complete attributes with
    // their quotes, such as LaneId="lane-a", separated by spaces when there are several. The space
    // before it is written only when there is something to add. Place and size are written in any
    // case, which is why the lane that gives only a height in lanesWithoutPositions is spelled out
    // by hand.
    return "<" + pPrefix + "NodeGraphicsInfos><" + pPrefix + "NodeGraphicsInfo ToolId=\"Otro\" Width=\""
           + QByteArray::number(pWidth) + "\" Height=\"" + QByteArray::number(pHeight) + "\"" + (pMore.isEmpty() ? "" : " ")
           + pMore + "><" + pPrefix + "Coordinates XCoordinate=\"" + QByteArray::number(pX) + "\" YCoordinate=\""
           + QByteArray::number(pY) + "\"/></" + pPrefix + "NodeGraphicsInfo></" + pPrefix + "NodeGraphicsInfos>";
}

// The points are written in the order given, so the list has to run from source to target, corners
// included. Their number is not checked: an empty list gives a graphics block without coordinates.
QByteArray route(const QByteArray& pPrefix, std::initializer_list<std::pair<int, int>> pPoints)
{
    QByteArray points;
    for (const auto& [x, y] : pPoints)
        points += "<" + pPrefix + "Coordinates XCoordinate=\"" + QByteArray::number(x) + "\" YCoordinate=\""
                  + QByteArray::number(y) + "\"/>";
    // The border colour here is in the hash form, where the connectors of the hostile-file test
    // carry a signed number, so connections too bring another spelling to the reader.
    return "<" + pPrefix + "ConnectorGraphicsInfos><" + pPrefix + "ConnectorGraphicsInfo ToolId=\"Otro\" BorderColor=\"#000000\">"
           + points + "</" + pPrefix + "ConnectorGraphicsInfo></" + pPrefix + "ConnectorGraphicsInfos>";
}

}  // namespace

// XPDL 2.1 with every element prefixed "xpdl2:", and a vendor namespace of its own whose
// elements carry the names of XPDL's: a pool shown with two lanes, events, a task with a loop,
// a gateway, an annotation with its association, three transitions.
QByteArray prefixed21()
{
    // The prefix includes its colon, because shape and route put it directly before the element's
    // name: "xpdl2:" and "Coordinates" give "xpdl2:Coordinates". It has to match the prefix bound
    // in the Package tag below; a change to one needs the other and each tag written out in the
    // text.
    const QByteArray p = "xpdl2:";
    // The lanes are placed from the pool's corner: they start at 0,0 while the pool stands at
    // 40,30, and their heights, 200 and 180, add up to its 380. Routes meet the edges of the
    // shapes: f3 leaves r-gate at 400,150, the middle of its lower side (380 + 20, 110 + 40),
    // turns at 400,330 and reaches r-expert at the middle of its left side (480, 290 + 40). The
    // ghost activity at the end has the same local names as XPDL's but another namespace; a reader
    // that went by local names alone would find six activities instead of five.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<xpdl2:Package xmlns:xpdl2=\"http://www.wfmc.org/2008/XPDL2.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:vnd=\"http://www.example.com/modeler/ext\" Id=\"pkg-21\" Name=\"Reclamaciones\">\n"
           "  <xpdl2:PackageHeader>\n    <xpdl2:XPDLVersion>2.1</xpdl2:XPDLVersion>\n    <xpdl2:Vendor>Otro</xpdl2:Vendor>\n"
           "  </xpdl2:PackageHeader>\n"
           "  <xpdl2:Pools>\n"
           "    <xpdl2:Pool Id=\"pool-r\" Name=\"Reclamaciones\" Process=\"wp-r\" BoundaryVisible=\"true\">\n"
           "      <xpdl2:Lanes>\n"
           "        <xpdl2:Lane Id=\"lane-a\" Name=\"Atención\" ParentPool=\"pool-r\">\n          " + shape(p, 0, 0, 900, 200, "FillColor=\"-1\"") + "\n"
           "        </xpdl2:Lane>\n"
           "        <xpdl2:Lane Id=\"lane-b\" Name=\"Peritaje\" ParentPool=\"pool-r\">\n          " + shape(p, 0, 200, 900, 180, "FillColor=\"-3355444\"") + "\n"
           "        </xpdl2:Lane>\n"
           "      </xpdl2:Lanes>\n      " + shape(p, 40, 30, 960, 380) + "\n"
           "    </xpdl2:Pool>\n"
           "  </xpdl2:Pools>\n"
           "  <xpdl2:Associations>\n"
           "    <xpdl2:Association Id=\"as-1\" Source=\"note-1\" Target=\"r-check\" AssociationDirection=\"None\">"
           + route(p, {{330, 70}, {330, 120}}) + "</xpdl2:Association>\n"
           "  </xpdl2:Associations>\n"
           "  <xpdl2:Artifacts>\n"
           "    <xpdl2:Artifact Id=\"note-1\" ArtifactType=\"Annotation\" TextAnnotation=\"Plazo de cinco días\">\n      "
           + shape(p, 300, 40, 160, 30) + "\n    </xpdl2:Artifact>\n"
           "  </xpdl2:Artifacts>\n"
           "  <xpdl2:WorkflowProcesses>\n"
           "    <xpdl2:WorkflowProcess Id=\"wp-r\" Name=\"Reclamaciones\">\n"
           "      <xpdl2:Activities>\n"
           "        <xpdl2:Activity Id=\"r-start\" Name=\"Reclamación recibida\">\n"
           "          <xpdl2:Event><xpdl2:StartEvent Trigger=\"Message\"><xpdl2:TriggerResultMessage/></xpdl2:StartEvent></xpdl2:Event>\n          "
           + shape(p, 100, 115, 30, 30, "LaneId=\"lane-a\"") + "\n"
           "        </xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"r-check\" Name=\"Revisar reclamación\">\n"
           "          <xpdl2:Description>Revisión y registro</xpdl2:Description>\n"
           "          <xpdl2:Implementation><xpdl2:Task><xpdl2:TaskUser Implementation=\"Unspecified\"/></xpdl2:Task></xpdl2:Implementation>\n"
           "          <xpdl2:Loop LoopType=\"Standard\"><xpdl2:LoopStandard TestTime=\"After\"/></xpdl2:Loop>\n          "
           + shape(p, 200, 90, 110, 80, "LaneId=\"lane-a\" FillColor=\"#ffffcc\"") + "\n"
           "        </xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"r-gate\" Name=\"¿Procede?\">\n"
           "          <xpdl2:Route GatewayType=\"Exclusive\" ExclusiveType=\"Data\" MarkerVisible=\"true\"/>\n          "
           + shape(p, 380, 110, 40, 40, "LaneId=\"lane-a\"") + "\n"
           "        </xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"r-expert\" Name=\"Peritar\">\n"
           "          <xpdl2:Implementation><xpdl2:Task><xpdl2:TaskService/></xpdl2:Task></xpdl2:Implementation>\n          "
           + shape(p, 480, 290, 110, 80, "LaneId=\"lane-b\"") + "\n"
           "        </xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"r-end\" Name=\"Cerrada\">\n"
           "          <xpdl2:Event><xpdl2:EndEvent Result=\"None\"/></xpdl2:Event>\n          "
           + shape(p, 700, 115, 30, 30, "LaneId=\"lane-a\"") + "\n"
           "        </xpdl2:Activity>\n"
           "      </xpdl2:Activities>\n"
           "      <xpdl2:Transitions>\n"
           "        <xpdl2:Transition Id=\"f1\" From=\"r-start\" To=\"r-check\">" + route(p, {{130, 130}, {200, 130}}) + "</xpdl2:Transition>\n"
           "        <xpdl2:Transition Id=\"f2\" From=\"r-check\" To=\"r-gate\" Name=\"revisada\">" + route(p, {{310, 130}, {380, 130}}) + "</xpdl2:Transition>\n"
           "        <xpdl2:Transition Id=\"f3\" From=\"r-gate\" To=\"r-expert\"><xpdl2:Condition Type=\"CONDITION\"/>"
           + route(p, {{400, 150}, {400, 330}, {480, 330}}) + "</xpdl2:Transition>\n"
           "        <xpdl2:Transition Id=\"f4\" From=\"r-gate\" To=\"r-end\">" + route(p, {{420, 130}, {700, 130}}) + "</xpdl2:Transition>\n"
           "      </xpdl2:Transitions>\n"
           "    </xpdl2:WorkflowProcess>\n"
           "  </xpdl2:WorkflowProcesses>\n"
           "  <xpdl2:ExtendedAttributes>\n"
           "    <xpdl2:ExtendedAttribute Name=\"vnd:layout\"><vnd:Activities><vnd:Activity Id=\"ghost\" Name=\"Fantasma\">"
           "<vnd:NodeGraphicsInfos><vnd:NodeGraphicsInfo Width=\"10\" Height=\"10\"><vnd:Coordinates XCoordinate=\"1\" YCoordinate=\"1\"/>"
           "</vnd:NodeGraphicsInfo></vnd:NodeGraphicsInfos></vnd:Activity></vnd:Activities></xpdl2:ExtendedAttribute>\n"
           "  </xpdl2:ExtendedAttributes>\n"
           "</xpdl2:Package>\n";
}

// XPDL 2.2 prefixed "xpdl:" under a default namespace of another vendor, whose unprefixed
// elements carry XPDL's names and are no XPDL: a main pool that is not shown (its lanes keep the
// file's places), a data object, a data store reference named by its store, a message flow.
QByteArray prefixed22()
{
    // Here the prefix decides even more than in prefixed21: the default namespace is the other
    // vendor's, so a tag written without "xpdl:" is still well-formed but no longer part of the
    // XPDL. A shape or route called with an empty prefix would silently lose its element's
    // graphics.
    const QByteArray p = "xpdl:";
    // The copy in the extended attributes is unprefixed and must leave nothing behind. Its ghost-t
    // joins c-ask and c-ok, which both exist, so checking that the ends are known would not keep
    // it out; only the namespace does. The store reference has a name of its own, "Referencia",
    // different from the store's "Archivo de compras", so the result shows which of the two was
    // used. The message flow comes before the activities it joins, so its ends can be resolved
    // only once these have been read. The main pool's graphics are all zero, while its lanes
    // adjoin: 20 + 220 = 240.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<xpdl:Package xmlns:xpdl=\"http://www.wfmc.org/2009/XPDL2.2\" xmlns=\"http://www.example.com/other\" Id=\"pkg-22\" Name=\"Compras\">\r\n"
           "<xpdl:PackageHeader><xpdl:XPDLVersion>2.2</xpdl:XPDLVersion></xpdl:PackageHeader>\r\n"
           "<xpdl:DataStores>\r\n"
           "  <xpdl:DataStore Id=\"ds-1\" Name=\"Archivo de compras\"><xpdl:Documentation>Histórico</xpdl:Documentation></xpdl:DataStore>\r\n"
           "</xpdl:DataStores>\r\n"
           "<xpdl:Pools>\r\n"
           "  <xpdl:Pool Id=\"main\" Name=\"Main Process\" Process=\"wp-c\" BoundaryVisible=\"false\">\r\n"
           "    <xpdl:Lanes>\r\n"
           "      <xpdl:Lane Id=\"lane-c\" Name=\"Compras\" ParentPool=\"main\">" + shape(p, 30, 20, 800, 220, "FillColor=\"255,219,74\"") + "</xpdl:Lane>\r\n"
           "      <xpdl:Lane Id=\"lane-d\" Name=\"Dirección\" ParentPool=\"main\">" + shape(p, 30, 240, 800, 200) + "</xpdl:Lane>\r\n"
           "    </xpdl:Lanes>\r\n    " + shape(p, 0, 0, 0, 0) + "\r\n"
           "  </xpdl:Pool>\r\n"
           "</xpdl:Pools>\r\n"
           "<xpdl:MessageFlows>\r\n"
           "  <xpdl:MessageFlow Id=\"m-1\" Source=\"c-ask\" Target=\"c-ok\" Name=\"aviso\">" + route(p, {{250, 160}, {250, 300}}) + "</xpdl:MessageFlow>\r\n"
           "</xpdl:MessageFlows>\r\n"
           "<xpdl:WorkflowProcesses>\r\n"
           "  <xpdl:WorkflowProcess Id=\"wp-c\" Name=\"Compras\">\r\n"
           "    <xpdl:DataObjects>\r\n"
           "      <xpdl:DataObject Id=\"c-form\" Name=\"Solicitud\" State=\"\">" + shape(p, 420, 60, 40, 60) + "</xpdl:DataObject>\r\n"
           "    </xpdl:DataObjects>\r\n"
           "    <xpdl:DataStoreReferences>\r\n"
           "      <xpdl:DataStoreReference Id=\"c-store\" Name=\"Referencia\" DataStoreRef=\"ds-1\">" + shape(p, 520, 60, 60, 50) + "</xpdl:DataStoreReference>\r\n"
           "    </xpdl:DataStoreReferences>\r\n"
           "    <xpdl:Activities>\r\n"
           "      <xpdl:Activity Id=\"c-ask\" Name=\"Pedir material\"><xpdl:Implementation><xpdl:Task><xpdl:TaskSend/></xpdl:Task></xpdl:Implementation>"
           + shape(p, 200, 80, 100, 70) + "</xpdl:Activity>\r\n"
           "      <xpdl:Activity Id=\"c-ok\" Name=\"Aprobar\"><xpdl:Implementation><xpdl:Task><xpdl:TaskManual/></xpdl:Task></xpdl:Implementation>"
           + shape(p, 200, 300, 100, 70, "BorderColor=\"#0,0,0\"") + "</xpdl:Activity>\r\n"
           "      <xpdl:Activity Id=\"c-join\" Name=\"\"><xpdl:Route GatewayType=\"Parallel\"/>" + shape(p, 400, 310, 40, 40) + "</xpdl:Activity>\r\n"
           "    </xpdl:Activities>\r\n"
           "    <xpdl:Transitions>\r\n"
           "      <xpdl:Transition Id=\"t-1\" From=\"c-ok\" To=\"c-join\">" + route(p, {{300, 330}, {400, 330}}) + "</xpdl:Transition>\r\n"
           "    </xpdl:Transitions>\r\n"
           "    <xpdl:ExtendedAttributes><xpdl:ExtendedAttribute Name=\"copia\">"
           "<Activities><Activity Id=\"ghost\" Name=\"Fantasma\"><NodeGraphicsInfos><NodeGraphicsInfo Width=\"10\" Height=\"10\">"
           "<Coordinates XCoordinate=\"1\" YCoordinate=\"1\"/></NodeGraphicsInfo></NodeGraphicsInfos></Activity></Activities>"
           "<Transitions><Transition Id=\"ghost-t\" From=\"c-ask\" To=\"c-ok\"/></Transitions>"
           "</xpdl:ExtendedAttribute></xpdl:ExtendedAttributes>\r\n"
           "  </xpdl:WorkflowProcess>\r\n"
           "</xpdl:WorkflowProcesses>\r\n"
           "</xpdl:Package>\r\n";
}

// XPDL 2.2 in a default namespace, written without a single line break: a pool with two lanes,
// two processes whose activities and transitions stand side by side.
QByteArray oneLine()
{
    // Nothing here can be found by looking at line starts or line ends: several elements of a kind
    // follow each other on the one line, so each has to be closed by its own tag. Each process has
    // its own Activities and Transitions; a reader that stopped after the first of each would lose
    // k-1, k-2 and kt-1. The second pool has an empty Lanes element, and the group artifact is
    // named by Name, not by TextAnnotation. Routes end on the shapes' sides: vt-1 goes from 190,90
    // (100 + 90, 60 + 30) to 250,240 (250, 210 + 30). Adding a line break anywhere would defeat
    // the document's purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\" Id=\"pkg-1l\" Name=\"Una línea\">"
           "<PackageHeader><XPDLVersion>2.2</XPDLVersion></PackageHeader>"
           "<Pools><Pool Id=\"p-1\" Name=\"Ventas\" Process=\"wp-1\" BoundaryVisible=\"true\"><Lanes>"
           "<Lane Id=\"l-1\" Name=\"Comercial\" ParentPool=\"p-1\">" + shape("", 0, 0, 700, 150) + "</Lane>"
           "<Lane Id=\"l-2\" Name=\"Oficina\" ParentPool=\"p-1\">" + shape("", 0, 150, 700, 150) + "</Lane>"
           "</Lanes>" + shape("", 20, 20, 730, 300) + "</Pool>"
           "<Pool Id=\"p-2\" Name=\"Cliente\" Process=\"wp-2\" BoundaryVisible=\"true\"><Lanes/>" + shape("", 20, 360, 730, 120) + "</Pool></Pools>"
           "<Artifacts><Artifact Id=\"g-1\" ArtifactType=\"Group\" Name=\"Cierre\">" + shape("", 400, 40, 300, 240) + "</Artifact></Artifacts>"
           "<WorkflowProcesses><WorkflowProcess Id=\"wp-1\" Name=\"Venta\"><Activities>"
           "<Activity Id=\"v-1\" Name=\"Oferta\"><Implementation><Task/></Implementation>" + shape("", 100, 60, 90, 60) + "</Activity>"
           "<Activity Id=\"v-2\" Name=\"Pedido\"><Implementation><Task><TaskReceive/></Task></Implementation>" + shape("", 250, 210, 90, 60) + "</Activity>"
           "<Activity Id=\"v-3\" Name=\"Fin\"><Event><EndEvent Result=\"Terminate\"/></Event>" + shape("", 500, 225, 30, 30) + "</Activity>"
           "</Activities><Transitions>"
           "<Transition Id=\"vt-1\" From=\"v-1\" To=\"v-2\">" + route("", {{190, 90}, {250, 240}}) + "</Transition>"
           "<Transition Id=\"vt-2\" From=\"v-2\" To=\"v-3\">" + route("", {{340, 240}, {500, 240}}) + "</Transition>"
           "</Transitions></WorkflowProcess>"
           "<WorkflowProcess Id=\"wp-2\" Name=\"Compra\"><Activities>"
           "<Activity Id=\"k-1\" Name=\"Comprar\"><Event><StartEvent Trigger=\"None\"/></Event>" + shape("", 60, 400, 30, 30) + "</Activity>"
           "<Activity Id=\"k-2\" Name=\"Pagar\"><Implementation><Task><TaskUser/></Task></Implementation>" + shape("", 160, 385, 90, 60) + "</Activity>"
           "</Activities><Transitions>"
           "<Transition Id=\"kt-1\" From=\"k-1\" To=\"k-2\">" + route("", {{90, 415}, {160, 415}}) + "</Transition>"
           "</Transitions></WorkflowProcess></WorkflowProcesses></Package>";
}

// XPDL 2.2 printed with line breaks, but with sections that open and close on one line, an empty
// Lanes section written self-closing before a whole one, and an empty Transitions section.
QByteArray sectionsOnOneLine()
{
    // The order of the sections matters. If the empty Lanes of p-a were taken for an opening tag,
    // the next closing tag would be that of p-b, and the lanes b-1 and b-2 would be counted under
    // the other pool. The empty Transitions of wp-a stands before the whole one of wp-b in the
    // same way. The layout is mixed on purpose of the case: wp-a has its activities on one line,
    // wp-b has them on several. bt-2 has no graphics and leads from wp-b back to a-1 in wp-a, so
    // its ends must be looked up across processes, while bt-1 carries a corner at 315,270.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\" Id=\"pkg-s\" Name=\"Secciones\">\n"
           "  <Pools>\n"
           "    <Pool Id=\"p-a\" Name=\"Almacén\" Process=\"wp-a\" BoundaryVisible=\"true\">\n      <Lanes/>\n      " + shape("", 10, 10, 600, 140) + "\n    </Pool>\n"
           "    <Pool Id=\"p-b\" Name=\"Transporte\" Process=\"wp-b\" BoundaryVisible=\"true\">\n"
           "      <Lanes><Lane Id=\"b-1\" Name=\"Rutas\" ParentPool=\"p-b\">" + shape("", 0, 0, 600, 120) + "</Lane><Lane Id=\"b-2\" Name=\"Flota\" ParentPool=\"p-b\">"
           + shape("", 0, 120, 600, 120) + "</Lane></Lanes>\n      " + shape("", 10, 200, 600, 240) + "\n    </Pool>\n"
           "  </Pools>\n"
           "  <WorkflowProcesses>\n"
           "    <WorkflowProcess Id=\"wp-a\" Name=\"Almacén\">\n"
           "      <Activities><Activity Id=\"a-1\" Name=\"Recibir\"><Event><StartEvent Trigger=\"Timer\"/></Event>" + shape("", 40, 60, 30, 30)
           + "</Activity><Activity Id=\"a-2\" Name=\"Guardar\"><Implementation><Task><TaskManual/></Task></Implementation>" + shape("", 120, 45, 90, 60)
           + "</Activity></Activities>\n"
           "      <Transitions/>\n"
           "    </WorkflowProcess>\n"
           "    <WorkflowProcess Id=\"wp-b\" Name=\"Transporte\">\n"
           "      <Activities>\n"
           "        <Activity Id=\"b-go\" Name=\"Planificar\"><Implementation><Task><TaskScript/></Task></Implementation>" + shape("", 100, 240, 90, 60) + "</Activity>\n"
           "        <Activity Id=\"b-end\" Name=\"Entregado\"><Event><EndEvent Result=\"Message\"/></Event>" + shape("", 300, 375, 30, 30) + "</Activity>\n"
           "      </Activities>\n"
           "      <Transitions><Transition Id=\"bt-1\" From=\"b-go\" To=\"b-end\">" + route("", {{190, 270}, {315, 270}, {315, 375}})
           + "</Transition><Transition Id=\"bt-2\" From=\"b-end\" To=\"a-1\"/></Transitions>\n"
           "    </WorkflowProcess>\n"
           "  </WorkflowProcesses>\n"
           "</Package>\n";
}

// Bizagi's dialect with the colours other tools write: "#rrggbb", "#r,g,b", "r,g,b" and texts
// that name no colour, on a pool, its lane and activities.
QByteArray hashColours()
{
    // Fill and border are varied separately, so that a text naming no colour in one is seen not to
    // disturb the other: q-2 has the fill 255,219,74 with the border "none", q-3 an empty fill
    // with a border in the signed number form. "#E0F0FF" is 224,240,255 read as three hexadecimal
    // pairs, whereas "#0,0,0" has the hash but decimal parts, so the hash alone does not tell the
    // form. "#12345" has five digits and fits neither. The pool p-d has a colour but no Lanes
    // section at all, so its colour cannot come from a lane.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\" Id=\"pkg-c\" Name=\"Colores\">\n"
           "  <Pools>\n"
           "    <Pool Id=\"p-c\" Name=\"Calidad\" Process=\"wp-c\" BoundaryVisible=\"true\">\n"
           "      <Lanes>\n"
           "        <Lane Id=\"c-1\" Name=\"Control\" ParentPool=\"p-c\">" + shape("", 0, 0, 500, 200, "FillColor=\"#E0F0FF\" BorderColor=\"#0,0,0\"") + "</Lane>\n"
           "      </Lanes>\n      " + shape("", 30, 30, 520, 200, "FillColor=\"transparent\" BorderColor=\"#12345\"") + "\n"
           "    </Pool>\n"
           "    <Pool Id=\"p-d\" Name=\"Auditoría\" Process=\"wp-d\" BoundaryVisible=\"true\">" + shape("", 30, 260, 520, 120, "FillColor=\"240,240,240\"") + "</Pool>\n"
           "  </Pools>\n"
           "  <WorkflowProcesses>\n"
           "    <WorkflowProcess Id=\"wp-c\" Name=\"Calidad\">\n"
           "      <Activities>\n"
           "        <Activity Id=\"q-1\" Name=\"Medir\"><Implementation><Task/></Implementation>" + shape("", 80, 80, 90, 60, "FillColor=\"#ffffcc\" BorderColor=\"#0,0,0\"") + "</Activity>\n"
           "        <Activity Id=\"q-2\" Name=\"Comparar\"><Implementation><Task/></Implementation>" + shape("", 220, 80, 90, 60, "FillColor=\"255,219,74\" BorderColor=\"none\"") + "</Activity>\n"
           "        <Activity Id=\"q-3\" Name=\"¿Bien?\"><Route GatewayType=\"Inclusive\"/>" + shape("", 360, 90, 40, 40, "FillColor=\"\" BorderColor=\"-16777216\"") + "</Activity>\n"
           "      </Activities>\n"
           "      <Transitions>\n"
           "        <Transition Id=\"qt-1\" From=\"q-1\" To=\"q-2\">" + route("", {{170, 110}, {220, 110}}) + "</Transition>\n"
           "        <Transition Id=\"qt-2\" From=\"q-2\" To=\"q-3\">" + route("", {{310, 110}, {360, 110}}) + "</Transition>\n"
           "      </Transitions>\n"
           "    </WorkflowProcess>\n"
           "  </WorkflowProcesses>\n"
           "</Package>\n";
}

// XPDL 2.1 as two tools write it: pools without a position or size, lanes with only a height or
// nothing, activities and an artifact placed inside the lane their graphics name, right of the
// tool's own lane header.
QByteArray lanesWithoutPositions()
{
    // The activities' places count from their lane, so they mean little without LaneId: s-take at
    // 190,40 and s-test at 190,30 would lie on top of each other if read as places on the page,
    // but belong to different lanes. Only s-desk states a height, 150. For s-back the contents are
    // the only hint of its extent: they reach x 600 (s-note, 450 + 150) and y 100 (s-test, 30 +
    // 70). No transition has a route, so there are no points to draw from, and s-f4 leads to
    // t-fix, an activity of a process that comes later in the file.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xpdl2:Package xmlns:xpdl2=\"http://www.wfmc.org/2008/XPDL2.1\" Id=\"pkg-l\" Name=\"Carriles\">\n"
           "  <xpdl2:Pools>\n"
           "    <xpdl2:Pool Id=\"pool-s\" Name=\"Servicio\" Process=\"wp-s\" BoundaryVisible=\"true\">\n"
           "      <xpdl2:Lanes>\n"
           "        <xpdl2:Lane Id=\"s-desk\" Name=\"Mostrador\" ParentPool=\"pool-s\"><xpdl2:NodeGraphicsInfos>"
           "<xpdl2:NodeGraphicsInfo ToolId=\"Otro\" Height=\"150\" FillColor=\"#DDEEFF\"/></xpdl2:NodeGraphicsInfos></xpdl2:Lane>\n"
           "        <xpdl2:Lane Id=\"s-back\" Name=\"Trastienda\" ParentPool=\"pool-s\"/>\n"
           "      </xpdl2:Lanes>\n"
           "    </xpdl2:Pool>\n"
           "    <xpdl2:Pool Id=\"pool-t\" Name=\"Taller\" Process=\"wp-t\" BoundaryVisible=\"true\">\n"
           "      <xpdl2:Lanes>\n"
           "        <xpdl2:Lane Id=\"t-bench\" Name=\"Banco\" ParentPool=\"pool-t\"><xpdl2:Performers/></xpdl2:Lane>\n"
           "      </xpdl2:Lanes>\n"
           "    </xpdl2:Pool>\n"
           "  </xpdl2:Pools>\n"
           "  <xpdl2:Artifacts>\n"
           "    <xpdl2:Artifact Id=\"s-note\" ArtifactType=\"Annotation\" TextAnnotation=\"Revisar a diario\">"
           + shape("xpdl2:", 450, 20, 150, 40, "LaneId=\"s-back\"") + "</xpdl2:Artifact>\n"
           "  </xpdl2:Artifacts>\n"
           "  <xpdl2:WorkflowProcesses>\n"
           "    <xpdl2:WorkflowProcess Id=\"wp-s\" Name=\"Servicio\">\n"
           "      <xpdl2:Activities>\n"
           "        <xpdl2:Activity Id=\"s-in\" Name=\"Entrada\"><xpdl2:Event><xpdl2:StartEvent Trigger=\"None\"/></xpdl2:Event>"
           + shape("xpdl2:", 110, 60, 30, 30, "LaneId=\"s-desk\"") + "</xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"s-take\" Name=\"Recoger aparato\"><xpdl2:Implementation><xpdl2:Task><xpdl2:TaskUser/></xpdl2:Task></xpdl2:Implementation>"
           + shape("xpdl2:", 190, 40, 110, 70, "LaneId=\"s-desk\"") + "</xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"s-test\" Name=\"Diagnosticar\"><xpdl2:Implementation><xpdl2:Task><xpdl2:TaskManual/></xpdl2:Task></xpdl2:Implementation>"
           + shape("xpdl2:", 190, 30, 110, 70, "LaneId=\"s-back\"") + "</xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"s-ok\" Name=\"¿Reparable?\"><xpdl2:Route GatewayType=\"Exclusive\" MarkerVisible=\"false\"/>"
           + shape("xpdl2:", 360, 45, 40, 40, "LaneId=\"s-back\"") + "</xpdl2:Activity>\n"
           "      </xpdl2:Activities>\n"
           "      <xpdl2:Transitions>\n"
           "        <xpdl2:Transition Id=\"s-f1\" From=\"s-in\" To=\"s-take\"/>\n"
           "        <xpdl2:Transition Id=\"s-f2\" From=\"s-take\" To=\"s-test\"/>\n"
           "        <xpdl2:Transition Id=\"s-f3\" From=\"s-test\" To=\"s-ok\"/>\n"
           "        <xpdl2:Transition Id=\"s-f4\" From=\"s-ok\" To=\"t-fix\"/>\n"
           "      </xpdl2:Transitions>\n"
           "    </xpdl2:WorkflowProcess>\n"
           "    <xpdl2:WorkflowProcess Id=\"wp-t\" Name=\"Taller\">\n"
           "      <xpdl2:Activities>\n"
           "        <xpdl2:Activity Id=\"t-fix\" Name=\"Reparar\"><xpdl2:Implementation><xpdl2:Task/></xpdl2:Implementation>"
           + shape("xpdl2:", 120, 30, 120, 80, "LaneId=\"t-bench\"") + "</xpdl2:Activity>\n"
           "        <xpdl2:Activity Id=\"t-done\" Name=\"Listo\"><xpdl2:Event><xpdl2:EndEvent/></xpdl2:Event>"
           + shape("xpdl2:", 320, 55, 30, 30, "LaneId=\"t-bench\"") + "</xpdl2:Activity>\n"
           "      </xpdl2:Activities>\n"
           "      <xpdl2:Transitions>\n"
           "        <xpdl2:Transition Id=\"t-f1\" From=\"t-fix\" To=\"t-done\"/>\n"
           "      </xpdl2:Transitions>\n"
           "    </xpdl2:WorkflowProcess>\n"
           "  </xpdl2:WorkflowProcesses>\n"
           "</xpdl2:Package>\n";
}

// XPDL 1.0 with every element prefixed "xpdl:": no graphics at all, the activities placed only
// in the editor's extended attributes.
QByteArray xpdl10WithoutGraphics()
{
    // Writes one activity with its place in extended attributes. The x stands twice, in the pair
    // and alone in XOffset, but the y only in the pair: for a-1 they are "120,60" and "120". pKind
    // is pasted in as markup, so it has to be whole elements with the prefix.
    const auto activity = [](const char* pId, const char* pName, const char* pKind, int pX, int pY) {
        // The first piece is made a QByteArray so that the + signs join text; two plain character
        // pointers cannot be added. The performer is fixed, and is the Id of the one participant
        // declared below.
        return QByteArray("      <xpdl:Activity Id=\"") + pId + "\" Name=\"" + pName + "\">" + pKind
               + "<xpdl:Performer>ventas</xpdl:Performer><xpdl:ExtendedAttributes>"
                 "<xpdl:ExtendedAttribute Name=\"JaWE_GRAPH_PARTICIPANT_ID\" Value=\"ventas\"/>"
                 "<xpdl:ExtendedAttribute Name=\"JaWE_GRAPH_OFFSET\" Value=\"" + QByteArray::number(pX) + "," + QByteArray::number(pY)
               + "\"/><xpdl:ExtendedAttribute Name=\"XOffset\" Value=\"" + QByteArray::number(pX)
               + "\"/></xpdl:ExtendedAttributes></xpdl:Activity>\n";
    };
    // There are no pools, lanes or events, only a participant, so a reader gets the activities and
    // their connections without any frame around them. The four activities stand in a row at y 60,
    // 140 apart: 120, 260, 400, 540. The route names no gateway type, and the condition of t-3 has
    // text with an escaped sign in it, unlike the empty one in prefixed21.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xpdl:Package xmlns:xpdl=\"http://www.wfmc.org/2002/XPDL1.0\" Id=\"pkg-10\" Name=\"Pedidos\">\n"
           "  <xpdl:PackageHeader><xpdl:XPDLVersion>1.0</xpdl:XPDLVersion><xpdl:Vendor>Otro</xpdl:Vendor><xpdl:Created/></xpdl:PackageHeader>\n"
           "  <xpdl:Participants><xpdl:Participant Id=\"ventas\" Name=\"Ventas\"><xpdl:ParticipantType Type=\"ROLE\"/></xpdl:Participant></xpdl:Participants>\n"
           "  <xpdl:WorkflowProcesses>\n"
           "    <xpdl:WorkflowProcess Id=\"wp-10\" Name=\"Pedido\">\n"
           "     <xpdl:Activities>\n"
           + activity("a-1", "Registrar", "<xpdl:Implementation><xpdl:No/></xpdl:Implementation>", 120, 60)
           + activity("a-2", "Comprobar", "<xpdl:Implementation><xpdl:Tool Id=\"chk\"/></xpdl:Implementation>", 260, 60)
           + activity("a-3", "¿Hay stock?", "<xpdl:Route/>", 400, 60)
           + activity("a-4", "Servir", "<xpdl:Implementation><xpdl:No/></xpdl:Implementation>", 540, 60)
           + "     </xpdl:Activities>\n"
             "     <xpdl:Transitions>\n"
             "      <xpdl:Transition Id=\"t-1\" From=\"a-1\" To=\"a-2\"/>\n"
             "      <xpdl:Transition Id=\"t-2\" From=\"a-2\" To=\"a-3\"/>\n"
             "      <xpdl:Transition Id=\"t-3\" From=\"a-3\" To=\"a-4\"><xpdl:Condition Type=\"CONDITION\">stock &gt; 0</xpdl:Condition></xpdl:Transition>\n"
             "     </xpdl:Transitions>\n"
             "    </xpdl:WorkflowProcess>\n"
             "  </xpdl:WorkflowProcesses>\n"
             "</xpdl:Package>\n";
}

// The documents are built anew on each call. The names are plain and differ from one another, so
// the files can lie side by side in one folder. A new builder has to be entered here to be part of
// the list.
std::vector<File> all()
{
    return {
        {"prefixed-2.1.xpdl", prefixed21()},
        {"prefixed-2.2.xpdl", prefixed22()},
        {"one-line.xpdl", oneLine()},
        {"sections-on-one-line.xpdl", sectionsOnOneLine()},
        {"hash-colours.xpdl", hashColours()},
        {"lanes-without-positions.xpdl", lanesWithoutPositions()},
        {"xpdl-1.0.xpdl", xpdl10WithoutGraphics()},
    };
}

// Runs the script on the file and hands back the JSON object it prints. Any failure gives an empty
// object, with a text in pProblem if the caller passed one; on success pProblem is not touched, so
// an earlier text in it stays. The call blocks until the script ends or the time is up.
QJsonObject independentReading(const QString& pFile, QString* pProblem)
{
    QProcess python;
    // The arguments go as a list and through no shell, so a path with spaces arrives whole. The
    // script is looked for in the folder that sourceFolder gives for this source file, so the two
    // have to stay together; python3 is found on the search path.
    python.start(QStringLiteral("python3"),
                 {vimotest::sourceFolder(__FILE__) + QStringLiteral("/xpdl_reading.py"), pFile});
    // The order counts: exit status and code mean something only after the process has ended.
    // waitForFinished is false when python3 could not be started as well as after 60 seconds; a
    // script still running then is killed when the QProcess is destroyed at the return. A script
    // that stops on an exception ends normally but with a code other than 0, hence the third test.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        // This is what the script wrote to its error output, such as a Python traceback. It is
        // empty when the process never started, so the text alone does not tell a failure.
        if (pProblem)
            *pProblem = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QJsonParseError error{};
    // The whole standard output has to be one JSON text: a stray print in the script would make
    // the parsing fail. Messages of the script belong on its error output, which is not read when
    // it succeeds.
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    // An array at the top level parses without an error, so the kind is checked as well; object()
    // on it would give an empty object that looks like a reading with nothing in it.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (pProblem)
            *pProblem = error.errorString();
        return {};
    }
    return document.object();
}

}  // namespace xpdlothers
