/*
 * Builds the start page of the site, two iframes with a movable bar between them, and writes it in
 * one go. Style sheet, markup and script are fixed lines held in two lists; the icon link comes
 * from the caller. framePageJoined turns the lists into texts, FBuild_Head and FBuild_Body store
 * them as parts, and cWrite_Page joins and writes these. Class names, ids and grid sizes are
 * shared between styles, markup and script, so a change in one has to be carried to the others.
 */
#include "web/kClassHTML.h"

#include <QStringList>

namespace {

// Each line followed by CR LF, the last one included; empty lines stay empty lines.
QString framePageJoined(const QStringList& pLines)
{
    // The closing line feed satisfies FEnsure_LineEnd, which adds nothing more while LineEnd is a
    // line feed. An empty list would give an empty text, which FBuild_Body takes as the order to
    // keep the body it already has.
    QString text;
    for (const QString& line : pLines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The grid has three tracks for the three children of the container, in the order of the markup:
// explorer, separator, process. In landscape they are columns of 340px, 5px and the rest; the
// portrait media query makes them rows of 50%, 5px and 50%. The script's adjustGridOnOrientation
// repeats both sets as inline styles, which outrank these rules, so new default sizes have to be
// entered in both places.
QStringList framePageStyleLines()
{
    // A loading notice is hidden by its own rule and shown while the box around it also has the
    // class loading, which the markup sets at the start and the script removes on load. The error
    // rule needs its !important to win over an inline display:none set by the script. With
    // pointer-events:none, clicks pass through the notice to the iframe beneath; an error notice
    // takes them again.
    return {
        QStringLiteral("  <style>"),
        QStringLiteral("    * { margin:0; padding:0; box-sizing:border-box; }"),
        QStringLiteral("    html, body { width:100vw; height:100vh; overflow:hidden; font-family:Arial, sans-serif; }"),
        QStringLiteral("    .container { display:grid; grid-template-columns:340px 5px 1fr; width:100vw; height:100vh; }"),
        QStringLiteral("    .Explorer { position:relative; overflow:hidden; }"),
        QStringLiteral("    .separator { background-color:#ccc; cursor:col-resize; }"),
        QStringLiteral("    .Process { position:relative; overflow:hidden; }"),
        QStringLiteral("    .iframe-container { display:flex; flex-direction:column; width:100%; height:100%; position:relative; }"),
        QStringLiteral("    .iframe-content { flex:1; position:relative; }"),
        QStringLiteral("    .iframe-content iframe { width:100%; height:100%; border:none; display:block; overflow:auto; scrollbar-width:thin; }"),
        QStringLiteral("    .iframe-content iframe::-webkit-scrollbar { width:8px; height:8px; }"),
        QStringLiteral("    .iframe-content iframe::-webkit-scrollbar-track { background:#f1f1f1; border-radius:10px; }"),
        QStringLiteral("    .iframe-content iframe::-webkit-scrollbar-thumb { background:#888; border-radius:10px; }"),
        QStringLiteral("    .iframe-content iframe::-webkit-scrollbar-thumb:hover { background:#555; }"),
        QStringLiteral("    .loading {"),
        QStringLiteral("      display:none;"),
        QStringLiteral("      position:absolute;"),
        QStringLiteral("      top:50%;"),
        QStringLiteral("      left:50%;"),
        QStringLiteral("      transform:translate(-50%,-50%);"),
        QStringLiteral("      font-size:14px;"),
        QStringLiteral("      color:#333;"),
        QStringLiteral("      background:transparent;"),
        QStringLiteral("      padding:6px 10px;"),
        QStringLiteral("      border-radius:6px;"),
        QStringLiteral("      pointer-events:none;"),
        QStringLiteral("      z-index:10;"),
        QStringLiteral("      box-shadow:none;"),
        QStringLiteral("    }"),
        QStringLiteral("    .Explorer.loading .loading, .Process.loading .loading {"),
        QStringLiteral("      display:block;"),
        QStringLiteral("    }"),
        QStringLiteral("    .loading.error {"),
        QStringLiteral("      display:block !important;"),
        QStringLiteral("      color:#b00020;"),
        QStringLiteral("      pointer-events:auto;"),
        QStringLiteral("    }"),
        QStringLiteral("    @media only screen and (orientation:portrait) {"),
        QStringLiteral("      .container { grid-template-columns:1fr; grid-template-rows:50% 5px 50%; }"),
        QStringLiteral("      .separator { cursor:row-resize; }"),
        QStringLiteral("    }"),
        QStringLiteral("   </style>"),
    };
}

// The iframe sources are relative, so Explorer.html and Welcome.html are looked for beside this
// page. A link opens its page in one of the frames by giving the frame's name as its target. The
// script stands after the markup because it looks up the container and the separator as soon as it
// runs; in the head it would find neither.
QStringList framePageBodyLines()
{
    // Capturing the pointer keeps the moves coming to the separator when the pointer is over an
    // iframe, which would otherwise receive them. The position is clamped: in a landscape window
    // 1000 wide, a pointer at 950 gives min(950, 850) = 850, and one at 40 gives 150. In a window
    // 200 wide the upper bound is 50, and the outer Math.max still returns 150. Portrait does the
    // same with the height and a margin of 100.
    return {
        QStringLiteral(" <div class=\"container\" id=\"container\">"),
        QStringLiteral("  <div class=\"Explorer\">"),
        QStringLiteral("   <div class=\"iframe-container Explorer loading\" id=\"explorer-container\">"),
        QStringLiteral("    <div class=\"iframe-content\">"),
        QStringLiteral("     <div class=\"loading\" id=\"explorer-loading\">Carregando Explorer...</div>"),
        QStringLiteral("     <iframe src=\"Explorer.html\" name=\"FRAME_EXPLORER\" title=\"Navegador de Processos\" ></iframe>"),
        QStringLiteral("    </div>"),
        QStringLiteral("   </div>"),
        QStringLiteral("  </div>"),
        QString(),
        QStringLiteral("  <div class=\"separator\" id=\"separator\"></div>"),
        QString(),
        QStringLiteral("  <div class=\"Process\">"),
        QStringLiteral("   <div class=\"iframe-container Process loading\" id=\"process-container\">"),
        QStringLiteral("    <div class=\"iframe-content\">"),
        QStringLiteral("     <div class=\"loading\" id=\"process-loading\">Carregando Processo...</div>"),
        QStringLiteral("     <iframe src=\"Welcome.html\" name=\"FRAME_PROCESS\" title=\"Visualizador de Processos\" ></iframe>"),
        QStringLiteral("    </div>"),
        QStringLiteral("   </div>"),
        QStringLiteral("  </div>"),
        QStringLiteral(" </div>"),
        QString(),
        QStringLiteral(" <script>"),
        QStringLiteral("     const container = document.getElementById('container');"),
        QStringLiteral("     const separator = document.getElementById('separator');"),
        QStringLiteral("     let dragging = false;"),
        QString(),
        QStringLiteral("     // --- Drag & Resize ---"),
        QStringLiteral("     separator.addEventListener('pointerdown', (e) => {"),
        QStringLiteral("       dragging = true;"),
        QStringLiteral("       separator.setPointerCapture(e.pointerId);"),
        QStringLiteral("       document.body.style.cursor = window.matchMedia('(orientation: portrait)').matches ? 'row-resize' : 'col-resize';"),
        QStringLiteral("       e.preventDefault();"),
        QStringLiteral("     });"),
        QStringLiteral("     separator.addEventListener('pointermove', (e) => {"),
        QStringLiteral("       if (!dragging) return;"),
        QStringLiteral("       if (window.matchMedia('(orientation: portrait)').matches) {"),
        QStringLiteral("         // the lower bound last: a window too small for the range keeps it"),
        QStringLiteral("         const h = Math.max(100, Math.min(e.clientY, window.innerHeight - 100));"),
        QStringLiteral("         container.style.gridTemplateRows = h + 'px 5px 1fr';"),
        QStringLiteral("       } else {"),
        QStringLiteral("         const w = Math.max(150, Math.min(e.clientX, window.innerWidth - 150));"),
        QStringLiteral("         container.style.gridTemplateColumns = w + 'px 5px 1fr';"),
        QStringLiteral("       }"),
        QStringLiteral("     });"),
        QStringLiteral("     separator.addEventListener('pointerup', (e) => {"),
        QStringLiteral("       dragging = false;"),
        QStringLiteral("       document.body.style.cursor = '';"),
        QStringLiteral("       try { separator.releasePointerCapture(e.pointerId); } catch (err) {}"),
        QStringLiteral("     });"),
        QString(),
        QStringLiteral("     // --- Robust iframe loading handlers ---"),
        QStringLiteral("     document.querySelectorAll('.iframe-container').forEach((box) => {"),
        QStringLiteral("       const iframe = box.querySelector('iframe');"),
        QStringLiteral("       const loadingEl = box.querySelector('.loading');"),
        QStringLiteral("       const markLoaded = () => {"),
        QStringLiteral("         box.classList.remove('loading');"),
        QStringLiteral("         loadingEl.style.transition = 'opacity 0.25s';"),
        QStringLiteral("         loadingEl.style.opacity = '0';"),
        QStringLiteral("         setTimeout(() => {"),
        QStringLiteral("           loadingEl.style.display = 'none';"),
        QStringLiteral("           loadingEl.style.opacity = '';"),
        QStringLiteral("           loadingEl.style.transition = '';"),
        QStringLiteral("         }, 300);"),
        QStringLiteral("       };"),
        QStringLiteral("       const markError = (msg) => {"),
        QStringLiteral("         loadingEl.textContent = msg || 'Erro ao carregar';"),
        QStringLiteral("         loadingEl.classList.add('error');"),
        QStringLiteral("         loadingEl.style.display = 'block';"),
        QStringLiteral("       };"),
        QStringLiteral("       iframe.addEventListener('load', markLoaded);"),
        QStringLiteral("       iframe.addEventListener('error', () => markError('Erro ao carregar (onerror)'));"),
        QStringLiteral("       const FALLBACK_MS = 10000;"),
        QStringLiteral("       setTimeout(() => {"),
        QStringLiteral("         if (box.classList.contains('loading')) {"),
        QStringLiteral("           loadingEl.textContent = 'Demorando para carregar...';"),
        QStringLiteral("           loadingEl.style.display = 'block';"),
        QStringLiteral("         }"),
        QStringLiteral("       }, FALLBACK_MS);"),
        QStringLiteral("     });"),
        QString(),
        QStringLiteral("     // --- Ajuste de altura e reset de grid conforme orientação ---"),
        QStringLiteral("     function adjustGridOnOrientation() {"),
        QStringLiteral("       if (window.matchMedia('(orientation: portrait)').matches) {"),
        QStringLiteral("         container.style.gridTemplateColumns = '';"),
        QStringLiteral("         container.style.gridTemplateRows = '50% 5px 50%';"),
        QStringLiteral("         separator.style.cursor = 'row-resize';"),
        QStringLiteral("       } else {"),
        QStringLiteral("         container.style.gridTemplateRows = '';"),
        QStringLiteral("         container.style.gridTemplateColumns = '340px 5px 1fr';"),
        QStringLiteral("         separator.style.cursor = 'col-resize';"),
        QStringLiteral("       }"),
        QStringLiteral("     }"),
        QStringLiteral("     window.addEventListener('load', adjustGridOnOrientation);"),
        QStringLiteral("     window.addEventListener('resize', adjustGridOnOrientation);"),
        QStringLiteral("     window.addEventListener('orientationchange', adjustGridOnOrientation);"),
        QString(),
        QStringLiteral("     // Ajuste altura no mobile"),
        QStringLiteral("     window.addEventListener('resize', () => {"),
        QStringLiteral("       document.body.style.height = window.innerHeight + 'px';"),
        QStringLiteral("     });"),
        QStringLiteral(" </script>"),
    };
}

}  // namespace

// pFolder and pFileName are joined as they are, so the folder has to end with its separator.
// PartHead, PartBody and PartPage hold the frame page afterwards.
bool kClassHTML::cWrite_FramePage(const QString& pFolder, const QString& pFileName, const QString& pIconFile)
{
    QStringList headLines;
    // cLink_Icon brings its own line end and framePageJoined adds CR LF, so an empty line follows
    // the link. A name too short for a link leaves just the two blanks.
    headLines << QStringLiteral("  ") + Format.cLink_Icon(pIconFile);
    headLines << framePageStyleLines();
    // A box still marked as loading after 10000 ms gets another text, but its iframe goes on
    // loading and a later load event still removes the notice. A window resize runs
    // adjustGridOnOrientation, which restores the default sizes and clears the inline sizes of the
    // other direction, so a dragged width lasts until the window changes.
    const QStringList bodyLines = framePageBodyLines();

    // A failed open does not end the method: IsOpen is then false, so cWrite_Page assembles the
    // page and returns false without writing.
    const bool opened = cFile_Open(pFolder + pFileName);
    // Title and description fall back to the defaults, so the Title set on this object plays no
    // part here. No style sheet is linked, as the styles travel in the extra head text.
    FBuild_Head(QString(), QString(), QString(), framePageJoined(headLines));
    FBuild_Body(framePageJoined(bodyLines), true);
    const bool written = cWrite_Page();
    cFile_Close();
    // Asked after the close, because closing flushes the buffer and a refused flush clears
    // FileWhole. The result of cFile_Close would not tell this.
    return opened && written && cFile_Whole();
}
