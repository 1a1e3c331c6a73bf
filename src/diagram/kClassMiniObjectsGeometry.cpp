#include "diagram/kClassMiniObjects.h"

#include "diagram/kfgSymbolMath.h"
#include "methodology/kObjTypeDefaults.h"

#include <cmath>
#include <initializer_list>

using namespace kSymbolMath;

bool kClassMiniObjects::FSetMargins()
{
    const int t = DrawType;
    auto set = [&](int pX, int pY) {
        MarginX = pX;
        MarginY = pY;
        return true;
    };
    if (t == 48)
        return set(9, 3);
    if (t == 73 || t == 109 || (t >= 121 && t <= 123))
        return set(5, 3);
    if (t >= 90 && t <= 92)
        return set(10, 2);
    if (t == 140 || t == 143)
        return set(11, 4);
    if (t == 144)
        return set(10, 3);
    if (t >= 150 && t <= 156)
        return set(11, 3);
    if ((t >= 160 && t <= 168) || (t >= 170 && t <= 189) || (t >= 205 && t <= 216))
        return set(8, 2);
    return set(6, 5);
}

bool kClassMiniObjects::FDefineGeometry()
{
    const int t = DrawType;
    const int L = MarginX, T = MarginY, W = InnerWidth, H = InnerHeight;
    const int R = L + W, B = T + H;
    auto h = [&](double f) { return Fx(f, H); };
    auto w = [&](double f) { return Fx(f, W); };
    using P = QPoint;

    int method = -1;
    std::array<QPoint, 20> outline{};
    int outlineCount = 0;
    std::array<QPoint, 20> starts{};
    std::array<QPoint, 20> ends{};
    int lineCount = 0;
    int shapeSize = -1;
    int bandSize = -1;

    auto polygon = [&](std::initializer_list<QPoint> pVertices) {
        method = 1;
        outlineCount = 0;
        for (const QPoint& v : pVertices)
            outline[outlineCount++] = v;
        outline[outlineCount++] = *pVertices.begin();
    };
    auto box = [&](int pMethod) {
        method = pMethod;
        outline[0] = P(L, T);
        outline[1] = P(R, B);
        outlineCount = 2;
    };
    auto stroke = [&](QPoint a, QPoint b) {
        starts[lineCount] = a;
        ends[lineCount] = b;
        ++lineCount;
    };

    if (t == 5 || t == 98) {
        polygon({P(L, T), P(R - h(0.5), T), P(R, T + h(0.5)), P(R - h(0.5), B), P(L, B)});
    } else if (t == 7 || t == 10 || (t >= 231 && t <= 233)) {
        polygon({P(L, T), P(R - h(0.5), T), P(R, T + h(0.5)), P(R - h(0.5), B), P(L, B), P(L + h(0.5), B - h(0.5))});
        if (t == 7)
            stroke(P(L + 3, B - 4), P(R - h(0.5) + 3, B - 4));
    } else if (t == 12 || t == 40) {
        polygon({P(L, T + h(0.3)), P(L + w(0.5), T), P(R, T + h(0.3)), P(R, B), P(L, B)});
        if (t == 40)
            stroke(P(L, B - 4), P(R - 1, B - 4));
    } else if (t == 13 || t == 237) {
        polygon({P(L + h(0.5), T), P(R - h(0.5), T), P(R, T + h(0.5)), P(R - h(0.5), B), P(L + h(0.5), B),
                 P(L, T + h(0.5))});
    } else if (t == 14 || t == 238) {
        polygon({P(L, T), P(R, T), P(R, T + h(0.7)), P(L + w(0.5), B), P(L, T + h(0.7))});
    } else if (t == 15 || t == 97) {
        polygon({P(L, T + h(0.5)), P(L + w(0.5), T), P(R, T + h(0.5)), P(L + w(0.5), B)});
    } else if (t == 25 || t == 54) {
        polygon({P(L + h(0.3), T), P(R, T), P(R, B), P(L, B), P(L, T + h(0.3))});
        if (t == 54) {
            stroke(P(L + h(0.3), T), P(L + h(0.3), B));
            stroke(P(L, T + h(0.3)), P(R, T + h(0.3)));
        }
    } else if (t == 26 || t == 227) {
        polygon({P(L + h(0.5), T), P(R, T), P(R, B), P(L + h(0.5), B), P(L, T + h(0.5))});
    } else if (t == 27 || t == 95) {
        polygon({P(L + w(0.2), T), P(R - w(0.2), T), P(R, B), P(L, B)});
    } else if (t == 28 || t == 140) {
        const int k = h(0.3);
        polygon({P(L, T), P(R - k, T), P(R, T + k), P(R, B), P(L, B)});
        stroke(P(R - k - 1, T), P(R - k - 1, T + k + 1));
        stroke(P(R - k - 1, T + k + 1), P(R, T + k + 1));
    } else if (t == 35) {
        const int k = h(0.25);
        polygon({P(L, T), P(R - k, T), P(R - k, T + k), P(R, T + k), P(R, B - k), P(R - k, B - k), P(R - k, B),
                 P(L, B)});
    } else if (t == 41) {
        polygon({P(L, T + h(0.3)), P(L + w(0.5), T), P(R, T), P(R, B), P(L, B)});
        stroke(P(L, B - 4), P(R - 1, B - 4));
    } else if (t == 46 || t == 99) {
        polygon({P(L, T + h(0.3)), P(L + w(0.5), T), P(R, T + h(0.3)), P(R, B - h(0.3)), P(L + w(0.5), B),
                 P(L, B - h(0.3))});
    } else if (t == 52) {
        const int k = h(0.25);
        const int x = int(std::trunc(R - 1.5 * k));
        polygon({P(L, T), P(R, T), P(R, B), P(x, B - k), P(L + k, B), P(L, B - k)});
    } else if (t == 55) {
        const int k = h(0.25);
        polygon({P(L, T), P(R, T), P(R, T + k), P(R - k, T + k), P(R - k, B - k), P(R, B - k), P(R, B), P(L, B)});
    } else if (t == 56) {
        const int k = h(0.3);
        polygon({P(L + k, T), P(R, T), P(R, B - k - 2), P(R - k - 2, B), P(L, B), P(L, T + k)});
    } else if (t == 58) {
        const int k = h(0.35);
        polygon({P(L + k, T), P(R - k - 1, T), P(R, T + k + 1), P(R, B), P(L, B), P(L, T + k)});
        stroke(P(L + k, T + 5), P(R - k - 2, T + 5));
    } else if (t == 60) {
        polygon({P(L + w(0.5), T), P(R, T + h(0.35)), P(L + w(0.7), B), P(L + w(0.3), B), P(L, T + h(0.35))});
    } else if (t == 61) {
        polygon({P(L + h(0.3), T), P(R, T), P(L + w(0.8), B), P(L, B), P(L, T + h(0.3))});
    } else if (t == 62) {
        polygon({P(L + w(0.3), T), P(R, T), P(R - w(0.3), B), P(L, B)});
    } else if (t == 63) {
        const int k = h(0.25);
        polygon({P(L + w(0.3), T), P(R - k, T), P(R - k, T + k), P(R, T + k), P(R, B - k), P(R - k, B - k),
                 P(R - k, B), P(L, B)});
    } else if (t == 70) {
        const int k = h(0.25);
        polygon({P(L + 2 * k, T), P(R - 2 * k - 1, T), P(R, T + k + 1), P(R, B - k - 2), P(R - 2 * k - 3, B),
                 P(L + 2 * k + 1, B), P(L, B - k - 1), P(L, T + k)});
    } else if (t == 71) {
        const int k = h(0.25);
        polygon({P(L + 2 * k, T), P(R, T), P(R, B), P(L + 2 * k, B), P(L, B - k), P(L, T + k)});
        stroke(P(R - 5, T + 1), P(R - 5, B - 1));
    } else if (t == 72) {
        const int a = w(0.2), b = h(0.2);
        polygon({P(L + a, T), P(R - a, T), P(R - a, T + b), P(R, T + b), P(R, B - b), P(R - a, B - b), P(R - a, B),
                 P(L + a, B), P(L + a, B - b), P(L, B - b), P(L, T + b), P(L + a, T + b)});
    } else if (t == 86) {
        polygon({P(L + w(0.5), T), P(R - 4, B), P(L + 4, B)});
    } else if (t == 87) {
        polygon({P(L + 4, T), P(R - 4, T), P(L + w(0.5), B)});
    } else if (t == 88) {
        polygon({P(R, T), P(R, B), P(L, T + h(0.5))});
    } else if (t == 89) {
        polygon({P(L, T), P(R, T + h(0.5)), P(L, B)});
    } else if (t == 96) {
        polygon({P(L, T), P(R, T), P(R - w(0.2), B), P(L + w(0.2), B)});
    } else if (t == 101) {
        polygon({P(L, T), P(L + w(0.75), T), P(R, T + h(0.25)), P(R, T + h(0.75)), P(L + w(0.75), B), P(L, B)});
    } else if (t >= 102 && t <= 104) {
        const int a = h(0.38), m = h(0.5);
        polygon({P(L, T + m), P(L + a, T + m - a), P(L + w(0.5), T), P(R, T), P(R, B), P(L + w(0.5), B),
                 P(L + a, T + m + a)});
        if (t == 103)
            stroke(P(R - 5, T + 1), P(R - 5, B - 1));
        if (t == 104)
            stroke(P(L + a, T + m - a + 1), P(L + a, T + m + a - 1));
    } else if (t == 110) {
        polygon({P(L + h(0.5), T), P(R, T), P(L + w(0.8), B), P(L + h(0.5), B), P(L, T + h(0.5))});
    } else if (t == 111) {
        const int k = h(0.25);
        polygon({P(L + k, T), P(R - k - 1, T), P(R, T + k + 1), P(R, B - k - 2), P(R - k - 2, B), P(L + k + 1, B),
                 P(L, B - k - 1), P(L, T + k)});
    } else if (t >= 150 && t <= 156) {
        // A fixed diamond around the box's centre, whatever the box.
        const int cx = L + w(0.5), cy = T + h(0.5);
        polygon({P(cx - 2, cy - 14), P(cx + 1, cy - 14), P(cx + 14, cy - 1), P(cx + 15, cy), P(cx + 1, cy + 14),
                 P(cx - 1, cy + 14), P(cx - 15, cy), P(cx - 15, cy - 1)});
        method = 15;
    } else if (t == 20) {
        box(2);
        stroke(P(L, B - 5), P(R - 1, B - 5));
    } else if (t == 21) {
        box(2);
        stroke(P(L + 5, T + 1), P(L + 5, B - 1));
    } else if (t == 22 || t == 94 || t == 202) {
        box(2);
    } else if (t == 23) {
        box(2);
        stroke(P(L, T - 1), P(L + h(0.5), T + h(0.5) - 1));
        stroke(P(L + h(0.5), T + h(0.5) - 1), P(L, B - 1));
    } else if (t == 24) {
        box(2);
        stroke(P(L, T + 5), P(R - 1, T + 5));
    } else if (t == 30) {
        box(2);
        stroke(P(L + 5, T + 1), P(L + 5, B - 1));
        stroke(P(R - 6, T + 1), P(R - 6, B - 1));
    } else if (t == 31) {
        box(2);
        stroke(P(L, B - 6), P(R - 6, B - 6));
        stroke(P(R - 6, T + 1), P(R - 6, B - 6));
    } else if (t == 34) {
        const int k = h(0.25);
        box(2);
        stroke(P(L, T + k), P(L + k, T + k));
        stroke(P(L + k, T + k), P(L + k, B - k - 1));
        stroke(P(L + k, B - k - 1), P(L, B - k - 1));
        stroke(P(R - 1, T + k), P(R - k - 1, T + k));
        stroke(P(R - k - 1, T + k), P(R - k - 1, B - k - 1));
        stroke(P(R - k - 1, B - k - 1), P(R - 1, B - k - 1));
    } else if (t == 36) {
        const int k = h(0.35);
        box(2);
        stroke(P(L + k, T), P(L, T + k));
        stroke(P(L + k, B - 2), P(L, B - k - 2));
        stroke(P(R - k - 2, T), P(R - 2, T + k));
        stroke(P(R - k - 2, B - 2), P(R - 2, B - k - 2));
    } else if (t == 50) {
        box(2);
        for (int x : {L + 3, L + 6, R - 4, R - 7})
            stroke(P(x, T + 1), P(x, B - 1));
    } else if (t == 51) {
        const int k = w(0.15);
        box(2);
        stroke(P(L + k + 1, B - 6), P(R - k - 2, B - 6));
        stroke(P(L + k + 1, B - 1), P(L + k + 1, B - 7));
        stroke(P(R - k - 2, B - 1), P(R - k - 2, B - 7));
    } else if (t == 53) {
        const int k = h(0.5);
        box(2);
        stroke(P(L + k, T + k), P(R - k, T + k));
        stroke(P(L + k, T + k), P(L, T));
        stroke(P(R - k - 1, T + k), P(R - 1, T));
    } else if (t == 57) {
        const int m = T + h(0.5), k = h(0.25);
        box(2);
        stroke(P(L + 6, T + 1), P(L + 6, B - 1));
        stroke(P(L, m), P(L + 6, m));
        stroke(P(L, m + k), P(L + 6, m + k));
        stroke(P(L, m - k), P(L + 6, m - k));
        stroke(P(R - 7, T + 1), P(R - 7, B - 1));
        stroke(P(R - 1, m), P(R - 7, m));
        stroke(P(R - 1, m + k), P(R - 7, m + k));
        stroke(P(R - 1, m - k), P(R - 7, m - k));
    } else if (t == 59) {
        const int k = w(0.15);
        box(2);
        stroke(P(L + k, T + 4), P(R - k - 2, T + 4));
        stroke(P(L + k, B - 5), P(R - k - 2, B - 5));
    } else if (t == 64) {
        const int k = h(0.5);
        box(2);
        stroke(P(L, T - 1), P(L + k, T + k - 1));
        stroke(P(L + k, T + k - 1), P(L, B - 1));
        stroke(P(R - 2, T - 1), P(R - k - 2, T + k - 1));
        stroke(P(R - k - 2, T + k - 1), P(R - 2, B - 1));
    } else if (t == 112) {
        const int k = h(0.5);
        box(2);
        stroke(P(L + k, T - 1), P(L, T + k - 1));
        stroke(P(L, T + k - 1), P(L + k, B - 1));
    } else if (t == 143) {
        const int k = w(0.5) - 1;
        box(2);
        stroke(P(L + 1, T + 1), P(L + k, T + k));
        stroke(P(L + k, T + k), P(R - 2, T));
    } else if (t == 220) {
        box(2);
        stroke(P(L + 6, T + 1), P(L + 1, B - 1));
    } else if (t == 11 || t == 93 || (t >= 234 && t <= 236)) {
        box(4);
        shapeSize = h(0.46);
    } else if (t == 16) {
        box(4);
        shapeSize = h(0.46);
        stroke(P(L + 6, T + 2), P(L + 6, B - 2));
    } else if (t == 17) {
        box(4);
        shapeSize = h(0.46);
        stroke(P(L + 6, T + 2), P(L + 6, B - 2));
        stroke(P(R - 6, T + 2), P(R - 6, B - 2));
    } else if (t == 29 || t == 47 || t == 203) {
        box(4);
        shapeSize = h(0.9);
    } else if (t == 32) {
        box(4);
        shapeSize = h(0.46);
        stroke(P(L, B - 6), P(R - 2, B - 6));
    } else if (t == 100) {
        box(4);
        shapeSize = h(0.75);
    } else if (t == 120) {
        box(4);
        shapeSize = h(0.46);
        stroke(P(L, B - 5), P(R - 2, B - 5));
        stroke(P(L, T + 5), P(R - 2, T + 5));
    } else if (t == 124) {
        box(4);
        shapeSize = h(0.46);
        stroke(P(L + 6, T + 1), P(L + 6, B - 1));
        stroke(P(R - 6, T + 1), P(R - 6, B - 1));
    } else if (t == 48 || t == 109 || t == 121) {
        box(6);
    } else if (t == 122 || t == 123) {
        box(6);
        stroke(P(L + 8, T + 3), P(L + 8, B - 4));
        if (t == 123)
            stroke(P(R - 7, T + 3), P(R - 7, B - 4));
    } else if (t == 145 || t == 146 || t == 200 || (t >= 239 && t <= 242)) {
        box(9);
        bandSize = w(0.25);
    } else if (t == 147 || t == 148 || t == 201 || (t >= 243 && t <= 246)) {
        box(10);
        bandSize = w(0.25);
    } else if (t == 142) {
        box(11);
        shapeSize = h(0.46);
    } else if (t == 80 || t == 141) {
        box(12);
    } else if (t >= 82 && t <= 85) {
        box(13);
        shapeSize = h(0.46);
        static const int letters[4][8][2] = {
            {{-8, -6}, {8, -6}, {8, -2}, {2, -2}, {2, 6}, {-2, 6}, {-2, -2}, {-8, -2}},
            {{-7, -5}, {7, -5}, {7, -3}, {1, -3}, {1, 5}, {-1, 5}, {-1, -3}, {-7, -3}},
            {{-8, -6}, {-4, -6}, {-4, -2}, {8, -2}, {8, 2}, {-4, 2}, {-4, 6}, {-8, 6}},
            {{-7, -5}, {-5, -5}, {-5, -1}, {7, -1}, {7, 1}, {-5, 1}, {-5, 5}, {-7, 5}},
        };
        const int cx = L + w(0.5), cy = T + h(0.5);
        for (int i = 0; i < 8; ++i) {
            starts[i] = P(cx + letters[t - 82][i][0], cy + letters[t - 82][i][1]);
            ends[i] = P(0, 0);
        }
        starts[8] = starts[0];
        lineCount = 8;
    } else if ((t >= 130 && t <= 135) || (t >= 190 && t <= 197)) {
        box(14);
        shapeSize = h(0.46);
    } else if (t >= 90 && t <= 92) {
        box(16);
    } else if (kfgIsObjStartEvent(eObjType(t))) {
        box(17);
    } else if (kfgIsObjIntermediateEvent(eObjType(t))) {
        box(18);
    } else if (kfgIsObjEndEvent(eObjType(t))) {
        box(19);
    } else if (t == 33 || t == 65 || t == 73) {
        box(t == 33 ? 3 : (t == 65 ? 5 : 7));
        outline[2] = P(L + 4, T + 4);
        outline[3] = P(R - 4, B - 4);
        outlineCount = 4;
        if (t == 65)
            shapeSize = h(0.46);
    } else if (t == 144) {
        method = 8;
        const int c = h(0.2);
        outline[0] = P(L, T + Fx(0.2, c));
        outline[1] = P(R, B);
        outline[2] = P(L, T);
        outline[3] = P(R, T + 2 * c);
        outlineCount = 4;
        shapeSize = 10;
    }
    if (method < 0)
        return false;

    DrawMethod = method;
    Outline = outline;
    OutlineCount = outlineCount;
    LineStart = starts;
    LineEnd = ends;
    LineCount = lineCount;
    if (shapeSize >= 0)
        ShapeSize = shapeSize;
    if (bandSize >= 0)
        BandSize = bandSize;
    return true;
}

bool kClassMiniObjects::FGetIconIndex()
{
    const int t = DrawType;
    int index = -1;
    auto pick = [&](std::initializer_list<std::pair<int, int>> pTable) {
        for (const auto& [type, icon] : pTable)
            if (type == t)
                index = icon;
    };
    switch (DrawMethod) {
    case 14:
        pick({{131, 0}, {191, 0}, {192, 1}, {193, 2}, {194, 3}, {195, 4}, {196, 5}, {197, 6}, {132, 7}, {133, 8},
              {134, 9}, {135, 10}});
        break;
    case 15: pick({{151, 12}, {152, 13}, {153, 14}, {154, 14}, {155, 15}, {156, 16}}); break;
    case 16: pick({{90, 17}, {91, 18}, {92, 14}}); break;
    case 17:
        pick({{161, 21}, {162, 22}, {163, 36}, {164, 33}, {165, 38}, {166, 23}, {167, 32}, {168, 27}, {205, 25},
              {206, 28}, {207, 30}});
        break;
    case 18:
        pick({{171, 20}, {172, 22}, {173, 36}, {174, 34}, {175, 37}, {176, 23}, {177, 31}, {178, 26}, {179, 27},
              {208, 24}, {209, 28}, {210, 29}, {214, 21}, {215, 25}, {216, 32}});
        break;
    case 19:
        pick({{181, 20}, {182, 22}, {183, 35}, {184, 33}, {185, 37}, {186, 23}, {187, 31}, {188, 26}, {189, 39},
              {211, 24}, {212, 28}, {213, 29}});
        break;
    default: break;
    }
    if (index < 0)
        return false;
    IconIndex = index;
    return true;
}
