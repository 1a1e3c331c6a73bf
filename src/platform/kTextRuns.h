#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QPointF;

// One line of text shaped into glyphs for a font, kept by a drawing between paints: painting the
// same text in the same font again draws the kept glyphs at the places QPainter::drawText gives
// them, without shaping the text anew. Only text whose glyphs stand for it exactly is kept:
// left to right, no tabs or other control characters, no characters outside the basic plane,
// no lines drawn through or under it.
class kTextRuns
{
public:
    // Draws the text in the font (the painter's own form of it, as QPainter::font() gives it
    // after setFont), the start of its baseline at the point, with the painter's pen, exactly as
    // QPainter::drawText(point, text) would with that font set; shapes it first when the text,
    // the font or its resolution changed. False, drawing nothing, when the text or the painter
    // cannot be drawn this way: the caller then draws it with drawText.
    bool cDraw(QPainter& pPainter, const QString& pText, const QFont& pFont, const QPointF& pBaseline);

private:
    struct Shaped;
    // Shapes the text; the result tells whether its glyphs stand for it.
    void FShape(const QString& pText, const QFont& pFont);

    std::shared_ptr<Shaped> FShaped;
};
