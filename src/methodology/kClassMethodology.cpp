/*
 * Answers questions about type codes from constants alone, without reading the loaded tables. The
 * functions are static, so they give the same answers before, during and after a load. One group
 * supplies fallback names, sizes, colours and verbs, each with a default for codes it does not
 * list. The other sorts codes into pools, lanes, directions and outside captions. The same code
 * ranges recur in several functions, so a new type code usually has to be entered in more than one
 * of them.
 */
#include "methodology/kClassMethodology.h"

#include "util/kfgConvert.h"
#include "util/kfgSystem.h"

// Construction, the built-in fallback tables and the fixed code sets. Loading is in
// kClassMethodology_Load.cpp, the rule queries in kClassMethodology_Rules.cpp and the
// attribute lookups in kClassMethodology_Types.cpp.

namespace {

// Both ends belong to the range: FIn(t, 90, 92) accepts 90, 91 and 92. A first code above the last
// matches nothing.
bool FIn(qint32 pCode, qint32 pFirst, qint32 pLast)
{
    return pCode >= pFirst && pCode <= pLast;
}

}  // namespace

// The member initialisers give a new object empty tables and zero counts, so each count equals its
// table's size even before a load.
kClassMethodology::kClassMethodology() = default;

kClassMethodology::~kClassMethodology() = default;

// ---- built-in fallbacks ----------------------------------------------------------------------

QString kClassMethodology::cModDataBuiltInName(qint32 pModelType)
{
    // Codes are matched exactly, not by tens: 20 has a name, while 21 gets the default text.
    switch (pModelType) {
    case 10:
        return QStringLiteral("Macro-proceso");
    case 20:
        return QStringLiteral("Proceso detallado");
    case 30:
        return QStringLiteral("Árbol funcional");
    case 40:
        return QStringLiteral("Diagrama de organización");
    case 50:
        return QStringLiteral("Diagrama de sistema");
    default:
        return QStringLiteral("Diagrama no definido");
    }
}

// The point carries the width in x and the height in y. Apart from the pool and lane test, whose
// codes are held elsewhere, the conditions do not overlap.
QPoint kClassMethodology::cObjDataBuiltInSize(qint32 pObjectType)
{
    const qint32 t = pObjectType;
    if (t == 10)
        return {256, 96};
    if (t == 80)
        return {64, 48};
    // These are the ranges of cIsCaptionOutside without 150 to 156, which get 64 x 64 further
    // down. Code 169 lies between two ranges and is in neither.
    if (FIn(t, 90, 92) || FIn(t, 160, 168) || FIn(t, 170, 189) || FIn(t, 205, 216))
        return {48, 48};
    if (FIn(t, 130, 135) || FIn(t, 190, 197))
        return {160, 128};
    if (t == 140 || t == 143 || t == 144)
        return {48, 64};
    if (t == 141)
        return {128, 48};
    if (t == 142)
        return {128, 128};
    // The one test here that relies on a code set kept outside this function: a code added to that
    // set gets the wide container size, unless an earlier condition has already taken it.
    if (cIsPoolOrLane(t))
        return {1024, 256};
    if (FIn(t, 150, 156))
        return {64, 64};
    return {160, 96};
}

// No code appears in two conditions, so their order does not affect the result; a code added to a
// second one would get the colour of whichever comes first. Gaps in the ranges fall through to
// white: 34 and 36 are blue, 35 is white. The pool and lane codes of cIsPool and cIsLane are not
// listed either and so come out white.
TColor kClassMethodology::cObjDataBuiltInColor(qint32 pObjectType)
{
    const qint32 t = pObjectType;
    if (t == 10 || t == 11 || t == 16 || t == 17 || FIn(t, 130, 135) || FIn(t, 190, 197))
        return kfgRGB(102, 255, 153);
    if (t == 12 || t == 110 || t == 111)
        return kfgRGB(163, 132, 255);
    if (t == 13 || FIn(t, 160, 168) || FIn(t, 170, 189) || FIn(t, 205, 216))
        return kfgRGB(250, 180, 250);
    if (t == 14)
        return kfgRGB(170, 170, 170);
    if (t == 15 || FIn(t, 90, 92) || FIn(t, 150, 156))
        return kfgRGB(222, 222, 222);
    if (FIn(t, 20, 23))
        return kfgRGB(255, 255, 102);
    if (FIn(t, 27, 29))
        return kfgRGB(244, 191, 104);
    if (FIn(t, 30, 34) || t == 36)
        return kfgRGB(160, 190, 255);
    if (t == 40 || t == 41)
        return kfgRGB(200, 199, 142);
    if (FIn(t, 50, 54) || t == 140)
        return kfgRGB(170, 255, 255);
    if (FIn(t, 60, 63))
        return kfgRGB(255, 53, 53);
    if (FIn(t, 70, 72))
        return kfgRGB(220, 100, 200);
    if (t == 80 || t == 141)
        return kfgRGB(210, 227, 211);
    return kfgRGB(255, 255, 255);
}

// The connector code is the array index, so an entry inserted or removed in the middle would shift
// the verb of every later code. Gaps are kept as null entries for that reason. Different codes may
// share a verb, as 13 and 14 do, so a verb cannot be turned back into its code.
QString kClassMethodology::cCxnDataBuiltInName(qint32 pConnectorType)
{
    // Verbs of the codes 0 to 68; a null entry has no verb. Trailing blanks belong to the verbs.
    static const char16_t* const verbs[69] = {
        u"tipo no definido",                   // 0
        nullptr,                               // 1
        u"accede",                             // 2
        u"activa",                             // 3
        nullptr,                               // 4
        u"archiva",                            // 5
        u"puede ser usuario de",               // 6
        u"inclui",                             // 7
        u"soporta",                            // 8
        u"puede utilizar",                     // 9
        u"modifica",                           // 10
        u"contribui con ",                     // 11
        u"corresponde a",                      // 12
        u"crea",                               // 13
        u"crea",                               // 14
        u"crea salida para",                   // 15
        u"decide sobre",                       // 16
        u"borra",                              // 17
        u"distribuye  ",                       // 18
        u"ejecuta",                            // 19
        u"tiene papel consultivo en ",         // 20
        u"tiene salida de",                    // 21
        u"establece",                          // 22
        u"es verificado por",                  // 23
        u"es comparado com",                   // 24
        u"es compuesto de",                    // 25
        u"es disciplinalmente superior a",     // 26
        u"es responsable por TI de",           // 27
        u"es evaluado por",                    // 28
        nullptr,                               // 29
        u"es aprobado por",                    // 30
        u"es entrada para",                    // 31
        nullptr,                               // 32
        nullptr,                               // 33
        u"es el propietario de",               // 34
        nullptr,                               // 35
        nullptr,                               // 36
        u"es el predecesor de",                // 37
        u"es responsable por",                 // 38
        u"es responsable por desarrollo de",   // 39
        u"es responsable por desarrollo de",   // 40
        nullptr,                               // 41
        u"es superior a",                      // 42
        u"es técnicamente responsable por",    // 43
        u"es técnicamente responsable por",    // 44
        u"es técnicamente responsable por",    // 45
        u"es técnicamente superior a",         // 46
        u"es usado por",                       // 47
        u"es consumido por",                   // 48
        u"es usado por",                       // 49
        u"es usuario de",                      // 50
        u"lleva a",                            // 51
        u"lleva a",                            // 52
        u"es parte de",                        // 53
        u"enlaza",                             // 54
        u"debe ser informado sobre",           // 55
        nullptr,                               // 56
        nullptr,                               // 57
        u"ocupa",                              // 58
        u"produce",                            // 59
        u"provee entrada para",                // 60
        u"provee",                             // 61
        nullptr,                               // 62
        nullptr,                               // 63
        u"es sustituto de",                    // 64
        u"soporta",                            // 65
        u"soporta después del tiempo límite",  // 66
        nullptr,                               // 67
        u"pertenece a",                        // 68
    };
    // The range tests must stand before the array access: -1 and 69 stop there and never index the
    // table. The bound 68 has to move together with the array size. Code 0 returns its own entry,
    // "tipo no definido", while a null entry such as 1 gives the text below.
    if (pConnectorType >= 0 && pConnectorType <= 68 && verbs[pConnectorType])
        return QString::fromUtf16(verbs[pConnectorType]);
    return QStringLiteral("tipo no soportado");
}

// ---- container and caption-placement tests ---------------------------------------------------

bool kClassMethodology::cIsPoolOrLane(qint32 pType)
{
    // Uses the shared test, whereas the four functions below keep their own lists. A code known
    // only to the shared test would count as a container yet be neither pool nor lane here.
    return kfgIsPoolOrLane(pType);
}

// Shares no code with cIsLane, so a type is never both. Each code in either list is also in
// exactly one of cIsHorzPoolLane and cIsVertPoolLane, and a new code needs an entry on both sides.
bool kClassMethodology::cIsPool(qint32 pType)
{
    switch (pType) {
    case 145: case 147: case 200: case 239: case 240: case 243: case 244:
        return true;
    default:
        return false;
    }
}

bool kClassMethodology::cIsLane(qint32 pType)
{
    switch (pType) {
    case 146: case 148: case 201: case 241: case 242: case 245: case 246:
        return true;
    default:
        return false;
    }
}

// Takes pools and lanes together: 239 and 240 are pools, 241 and 242 are lanes. Combined with
// cIsPool or cIsLane it gives the exact kind; 200, for example, is a horizontal pool.
bool kClassMethodology::cIsHorzPoolLane(qint32 pType)
{
    return pType == 145 || pType == 146 || pType == 200 || FIn(pType, 239, 242);
}

// The counterpart for the other direction, with no code in common. It is not the plain negation of
// cIsHorzPoolLane: a type that is no container, such as 10, is false in both.
bool kClassMethodology::cIsVertPoolLane(qint32 pType)
{
    return pType == 147 || pType == 148 || pType == 201 || FIn(pType, 243, 246);
}

// None of these ranges touches a code of cIsPool or cIsLane. The range 150 to 156 starts just
// above the container codes 145 to 148, so widening it downwards could make a container count as a
// symbol with an outside caption.
bool kClassMethodology::cIsCaptionOutside(qint32 pType)
{
    return FIn(pType, 90, 92) || FIn(pType, 150, 156) || FIn(pType, 160, 168) || FIn(pType, 170, 189)
           || FIn(pType, 205, 216);
}
