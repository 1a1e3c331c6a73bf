// "@Model_Display.js", the fixed script of the model pages: zoom by slider, button, Ctrl with
// the wheel and keys, animated around the visible centre; image-map areas rescaled with the
// picture, with tooltips and links; zoom and scroll position kept per page for the browser tab;
// the diagram printed alone on one A4 page.
#include "web/kClassWebsite.h"

namespace {

// The handlers' fallbacks when the style sheet gives no usable value.
constexpr int scriptDefaultZoom = 100;
// Fills %MIN% in handlerMin(), the lower limit for the zoom buttons, the wheel and the minus key.
// It counts when --zoom-value-min is missing, not a number or 0: with a value of 0 the slider runs
// down to 0 while the wheel and the keys stop at 10. The slider's own fallback of 20 is written in
// the script, so a change here does not move it. A range input also keeps its value within its own
// limits, so a slider with a minimum of 20 stays at 20 when a handler asks for 10.
constexpr int scriptHandlerMin = 10;
// Fills %MAX% in handlerMax(), the upper limit for the zoom buttons, the wheel and the plus key.
// With a step of 10, a button whose data-zoom is 200 ends at 160, and the plus key takes 155 to
// 160, not 165. The slider's fallback is also 160 but stands separately in the script; both need
// the same change to stay equal. The zoom is a percentage of the natural size: at 160 a picture
// 1200 pixels wide shows 1920 wide, and an area at 100,50,300,150 moves to 160,80,480,240.
constexpr int scriptHandlerMax = 160;
// Fills %STEP% in handlerStep(). The handlers also divide by it when they snap to a multiple,
// which is why a 0 from the style sheet is replaced: 0 / 0 would make the zoom NaN. The slider's
// own fallback step is 5, so it can stand at 85. From there one wheel notch down gives 75, snapped
// to 80, and one notch up gives 95, snapped to 100. The plus and minus keys do not snap: they go
// to 95 and 75.
constexpr int scriptHandlerStep = 10;

// Each line of the script ends with CR LF in the file; the text holds ASCII only.
const char* const displayScript = R"js(// VIMO model display: zoom, scroll memory, tooltips and printing of a model page.
// The page may lack the diagram (its picture was not exported): zoom then has no effect.
const image = document.getElementById('zoomImage');
const zoomSlider = document.getElementById('zoomSlider');
const zoomLabel = document.getElementById('zoomLabel');
const resetButton = document.getElementById('resetZoom');
const tooltip = document.getElementById('tooltip');
const scrollArea = document.getElementById('bottomFrame');
const printButton = document.getElementById('printPage');

let originalWidth = 0;
let currentScale = 1;
let animationFrameId = null;

function getCssVariable(element, name) {
  return getComputedStyle(element).getPropertyValue(name).trim();
}

// A numeric custom property; the fallback when it is not a number (or 0, when zeroFallback).
function cssNumber(name, fallback, zeroFallback) {
  const value = parseFloat(getCssVariable(document.documentElement, name));
  if (isNaN(value) || (zeroFallback && value === 0)) {
    return fallback;
  }
  return value;
}

function handlerMin() { return cssNumber('--zoom-value-min', %MIN%, true); }
function handlerMax() { return cssNumber('--zoom-value-max', %MAX%, true); }
function handlerStep() { return cssNumber('--zoom-value-step', %STEP%, true); }
function handlerDefault() { return cssNumber('--zoom-value-default', %DEFAULT%, true); }

zoomSlider.min = cssNumber('--zoom-value-min', 20, false);
zoomSlider.max = cssNumber('--zoom-value-max', 160, false);
zoomSlider.step = cssNumber('--zoom-value-step', 5, false);
zoomSlider.value = cssNumber('--zoom-value-default', 100, false);

const pageKey = window.location.pathname;
const zoomStorageKey = 'zoomLevel_' + pageKey;
const scrollStorageKey = 'scrollPos_' + pageKey;

// The highlight overlay of an area, found by its data-id.
function findHighlight(id) {
  const overlays = document.getElementsByClassName('highlight-rect');
  for (let i = 0; i < overlays.length; i++) {
    if (overlays[i].getAttribute('data-id') === id) {
      return overlays[i];
    }
  }
  return null;
}

const regions = Array.from(document.querySelectorAll('area[data-id]')).map(function (area) {
  const coords = (area.getAttribute('coords') || '').split(',').map(Number);
  const id = area.getAttribute('data-id');
  return {
    id: id,
    label: area.getAttribute('data-label'),
    areaElement: area,
    rectElement: findHighlight(id),
    originalCoords: { x1: coords[0], y1: coords[1], x2: coords[2], y2: coords[3] }
  };
});

function saveZoomLevel(value) {
  sessionStorage.setItem(zoomStorageKey, value);
  console.log(`[DEBUG - Zoom Save] Page: ${pageKey}, Saved Zoom Level:`, value);
}

function scrollRange() {
  return {
    maxLeft: Math.max(0, scrollArea.scrollWidth - scrollArea.clientWidth),
    maxTop: Math.max(0, scrollArea.scrollHeight - scrollArea.clientHeight)
  };
}

function saveScrollPosition() {
  const range = scrollRange();
  const position = {
    relativeLeft: range.maxLeft === 0 ? 0 : scrollArea.scrollLeft / range.maxLeft,
    relativeTop: range.maxTop === 0 ? 0 : scrollArea.scrollTop / range.maxTop
  };
  sessionStorage.setItem(scrollStorageKey, JSON.stringify(position));
  console.log(`[DEBUG - Scroll Save] Page: ${pageKey}, Saved Position (relative):`, position);
  if (scrollArea.scrollLeft === 0 && scrollArea.scrollTop === 0 && (range.maxLeft > 0 || range.maxTop > 0)) {
    console.warn('[DEBUG - Scroll Save] Saved position is (0,0) but area should be scrollable. Check content or CSS.');
  }
}

function restoreScrollPosition() {
  const saved = sessionStorage.getItem(scrollStorageKey);
  if (!saved) {
    console.log(`[DEBUG - Scroll Restore] No saved scroll position found for ${pageKey}.`);
    return;
  }
  const position = JSON.parse(saved);
  console.log(`[DEBUG - Scroll Restore] Page: ${pageKey}, Attempting to restore to (relative):`, position);
  // Two frames, so that the new picture size is laid out first.
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      if (!scrollArea) {
        console.error('[DEBUG - Scroll Restore] scrollArea not found when attempting to restore position.');
        return;
      }
      const range = scrollRange();
      const left = position.relativeLeft * range.maxLeft;
      const top = position.relativeTop * range.maxTop;
      scrollArea.scrollLeft = left;
      scrollArea.scrollTop = top;
      console.log('[DEBUG - Scroll Restore] Successfully applied position to (absolute):',
        { left: scrollArea.scrollLeft, top: scrollArea.scrollTop });
      if (scrollArea.scrollLeft !== left || scrollArea.scrollTop !== top) {
        console.warn('[DEBUG - Scroll Restore] Applied position differs from calculated. Attempting fallback with setTimeout.');
        setTimeout(function () {
          const later = scrollRange();
          scrollArea.scrollLeft = position.relativeLeft * later.maxLeft;
          scrollArea.scrollTop = position.relativeTop * later.maxTop;
          console.log('[DEBUG - Scroll Restore] Applied position after setTimeout (absolute):',
            { left: scrollArea.scrollLeft, top: scrollArea.scrollTop });
        }, 50);
      }
    });
  });
}

function updateSliderGradient(value) {
  const min = parseFloat(zoomSlider.min);
  const max = parseFloat(zoomSlider.max);
  const percent = (value - min) / (max - min) * 100;
  const trackFilledColor = getCssVariable(document.documentElement, '--slider-color-filled') || 'LightSlateGrey';
  const trackEmptyColor = getCssVariable(document.documentElement, '--slider-color-unfilled') || 'LightGrey';
  zoomSlider.style.background =
    `linear-gradient(to right, ${trackFilledColor} ${percent}%, ${trackEmptyColor} ${percent}%)`;
}

function decodeHTML(text) {
  const textarea = document.createElement('textarea');
  textarea.innerHTML = text;
  return textarea.value;
}

function initializeImage(callback) {
  if (!image) {
    return;
  }
  function applyZoomAndCallback() {
    originalWidth = image.naturalWidth;
    updateZoom(true);
    requestAnimationFrame(function () {
      if (callback) {
        callback();
      }
    });
  }
  if (image.complete && image.naturalWidth > 0) {
    applyZoomAndCallback();
  } else {
    image.onload = applyZoomAndCallback;
    image.onerror = function () {
      console.error('Failed to load image.');
    };
  }
}

function updateZoom(isInitialLoad = false) {
  if (animationFrameId !== null) {
    cancelAnimationFrame(animationFrameId);
    animationFrameId = null;
  }
  const newScale = parseInt(zoomSlider.value, 10) / 100;
  zoomLabel.textContent = Math.round(newScale * 100) + '%';
  if (!image) {
    return;
  }
  if (isInitialLoad) {
    currentScale = newScale;
    image.style.width = (originalWidth * currentScale) + 'px';
    updateRegions();
    return;
  }
  const prevWidth = image.clientWidth;
  const prevHeight = image.clientHeight;
  const centreX = scrollArea.scrollLeft + scrollArea.clientWidth / 2;
  const centreY = scrollArea.scrollTop + scrollArea.clientHeight / 2;
  const relativeX = prevWidth === 0 ? 0.5 : centreX / prevWidth;
  const relativeY = prevHeight === 0 ? 0.5 : centreY / prevHeight;
  const targetWidth = originalWidth * newScale;
  const targetHeight = image.naturalHeight / image.naturalWidth * targetWidth;
  animateZoom(currentScale, newScale);
  scrollArea.scrollLeft = relativeX * targetWidth - scrollArea.clientWidth / 2;
  scrollArea.scrollTop = relativeY * targetHeight - scrollArea.clientHeight / 2;
}

function animateZoom(fromScale, toScale) {
  const start = performance.now();
  function step(time) {
    // A frame's time stamp may lie just before the start: the scale never runs backwards.
    const progress = Math.max(0, Math.min((time - start) / 200, 1));
    currentScale = fromScale + (toScale - fromScale) * progress;
    zoomLabel.textContent = Math.round(currentScale * 100) + '%';
    image.style.width = (originalWidth * currentScale) + 'px';
    updateRegions();
    if (progress < 1) {
      animationFrameId = requestAnimationFrame(step);
    } else {
      animationFrameId = null;
    }
  }
  if (animationFrameId !== null) {
    cancelAnimationFrame(animationFrameId);
  }
  animationFrameId = requestAnimationFrame(step);
}

function updateRegions() {
  regions.forEach(function (region) {
    const sx1 = region.originalCoords.x1 * currentScale;
    const sy1 = region.originalCoords.y1 * currentScale;
    const sx2 = region.originalCoords.x2 * currentScale;
    const sy2 = region.originalCoords.y2 * currentScale;
    region.areaElement.setAttribute('coords', [sx1, sy1, sx2, sy2].map(Math.round).join(','));
    if (region.rectElement) {
      region.rectElement.style.left = sx1 + 'px';
      region.rectElement.style.top = sy1 + 'px';
      region.rectElement.style.width = (sx2 - sx1) + 'px';
      region.rectElement.style.height = (sy2 - sy1) + 'px';
    }
  });
}

function escapePrintText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function printPage(event) {
  let printTitle = 'VIMO';
  const element = event && event.currentTarget;
  if (element && element.getAttribute) {
    const dataTitle = element.getAttribute('data-print-title');
    const title = element.getAttribute('title');
    if (typeof dataTitle === 'string' && dataTitle.trim() !== '') {
      printTitle = dataTitle;
    } else if (title && title.trim() !== '') {
      printTitle = title;
    }
  }
  if (!(image instanceof HTMLImageElement) || !image.src) {
    alert('Could not prepare printing. Invalid or unloaded image.');
    return;
  }
  if (!image.naturalWidth || !image.naturalHeight) {
    alert('The image is not ready for printing. Please wait for the image to load completely.');
    return;
  }
  if (typeof currentScale !== 'number' || !(currentScale > 0)) {
    alert('Invalid zoom scale detected. Cannot proceed with printing.');
    return;
  }
  if (typeof originalWidth !== 'number' || !(originalWidth > 0)) {
    alert('Invalid original width detected. Cannot proceed with printing.');
    return;
  }
  const scaledWidth = originalWidth * currentScale;
  const scaledHeight = image.naturalHeight / image.naturalWidth * scaledWidth;
  const orientation = scaledWidth > scaledHeight ? 'landscape' : 'portrait';
  const source = image.src.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
  const printDocument = '<!DOCTYPE html><html><head>' +
    '<title>' + escapePrintText(printTitle) + '</title>' +
    '<style>' +
    '@page { size: A4 ' + orientation + '; margin: 10mm; }' +
    'body { margin: 0; padding: 0; display: flex; justify-content: center; align-items: center;' +
    ' min-height: 100vh; overflow: hidden; }' +
    'img { max-width: 100%; max-height: 100%; width: auto; height: auto; object-fit: contain; display: block;' +
    ' margin: auto; page-break-after: avoid; page-break-before: avoid; page-break-inside: avoid; }' +
    '@media print { body { width: 100%; height: 100%; margin: 0; padding: 0; } }' +
    '</style></head><body>' +
    '<img src="' + source + '" alt="Content for Printing">' +
    '</body></html>';
  const frame = document.createElement('iframe');
  frame.style.display = 'none';
  document.body.appendChild(frame);
  const frameDocument = frame.contentWindow.document;
  frameDocument.open();
  frameDocument.write(printDocument);
  frameDocument.close();
  setTimeout(function () {
    try {
      frame.contentWindow.focus();
      frame.contentWindow.print();
    } catch (error) {
      alert('Could not open print dialog. Please try again.');
    } finally {
      document.body.removeChild(frame);
    }
  }, 500);
}

// Tooltips and links of the areas.
regions.forEach(function (region) {
  region.areaElement.addEventListener('mousemove', function (event) {
    const text = decodeHTML(region.label || '');
    if (text.trim() === '') {
      tooltip.style.display = 'none';
      return;
    }
    tooltip.innerHTML = text;
    tooltip.style.left = (event.clientX + 5) + 'px';
    tooltip.style.top = (event.clientY + 5) + 'px';
    tooltip.style.display = 'block';
  });
  region.areaElement.addEventListener('mouseleave', function () {
    tooltip.style.display = 'none';
  });
  region.areaElement.addEventListener('click', function (event) {
    event.preventDefault();
    const href = region.areaElement.getAttribute('href');
    const target = region.areaElement.getAttribute('target');
    if (href && href.trim() !== '') {
      if (target === '_blank') {
        window.open(href, '_blank');
      } else {
        window.location.href = href;
      }
    }
  });
});

// Every zoom control sets the slider, then paints, zooms and remembers.
function applyZoomValue(value) {
  zoomSlider.value = value;
  updateSliderGradient(zoomSlider.value);
  updateZoom();
  saveZoomLevel(zoomSlider.value);
  saveScrollPosition();
}

function snapZoom(value, step) {
  return Math.round(value / step) * step;
}

function limitZoom(value) {
  return Math.min(handlerMax(), Math.max(handlerMin(), value));
}

zoomSlider.addEventListener('input', function () {
  applyZoomValue(zoomSlider.value);
});

resetButton.addEventListener('click', function () {
  applyZoomValue(handlerDefault());
});

Array.from(document.getElementsByClassName('zoom-btn')).forEach(function (button) {
  button.addEventListener('click', function () {
    const step = handlerStep();
    applyZoomValue(limitZoom(snapZoom(parseInt(button.getAttribute('data-zoom'), 10), step)));
  });
});

scrollArea.addEventListener('scroll', saveScrollPosition);

// Not passive: Ctrl with the wheel zooms the diagram, never the browser's page.
scrollArea.addEventListener('wheel', function (event) {
  if (!event.ctrlKey) {
    return;
  }
  event.preventDefault();
  const step = handlerStep();
  const current = parseInt(zoomSlider.value, 10);
  const next = limitZoom(snapZoom(current - Math.sign(event.deltaY) * step, step));
  if (next === current) {
    return;
  }
  applyZoomValue(next);
}, { passive: false });

document.addEventListener('keydown', function (event) {
  if (event.target && event.target.tagName === 'INPUT') {
    return;
  }
  const step = handlerStep();
  const current = parseInt(zoomSlider.value, 10);
  if (event.key === '+' || event.key === '=') {
    applyZoomValue(Math.min(handlerMax(), current + step));
  } else if (event.key === '-' || event.key === '_') {
    applyZoomValue(Math.max(handlerMin(), current - step));
  }
});

if (printButton) {
  printButton.addEventListener('click', printPage);
}

window.addEventListener('beforeunload', saveScrollPosition);

function initializeView() {
  const stored = sessionStorage.getItem(zoomStorageKey);
  if (stored !== null && stored !== '') {
    zoomSlider.value = stored;
  } else {
    zoomSlider.value = handlerDefault();
  }
  updateSliderGradient(zoomSlider.value);
  initializeImage(restoreScrollPosition);
}

initializeView();

// Also after a return from the browser's page cache, where the script does not run again.
window.addEventListener('pageshow', initializeView);
)js";

}  // namespace

// Returns the complete text of the script and touches no file. The constant is converted first,
// then the four number placeholders are filled, and the line ends are widened last. Nothing in the
// text depends on a particular page, so one file can serve them all: the script reads the page's
// own data in the browser, from the custom properties of the style sheet, the coordinates and
// labels of the area elements, and the session storage, whose keys contain the page's path.
QString kClassWebsite::FModelDisplayScript_Text()
{
    // Latin-1 turns each byte into one character, which is exact for ASCII; an accented letter
    // saved as UTF-8 would come out as two wrong characters. The raw literal ends at the first
    // closing bracket followed by js and a double quote, so the script must not contain that
    // sequence. The script uses the slider, its label, the reset button and the scroll area
    // without a test for null, so a page has to run it after those elements exist; the picture and
    // the print button may be absent.
    QString text = QString::fromLatin1(displayScript);
    // The number lands without quotes as an argument of cssNumber(), so it has to be plain digits:
    // a thousands separator would split it into two arguments. The search is for the exact token,
    // so the script's other percent signs, such as those in max-width: 100%, stay as they are.
    text.replace(QStringLiteral("%MIN%"), FIntToText(scriptHandlerMin));
    // limitZoom() applies the lower limit first and this one last, so the upper limit wins if a
    // style sheet sets them the wrong way round: with a minimum of 200 and a maximum of 160, a
    // zoom of 100 is raised to 200 and then cut to 160.
    text.replace(QStringLiteral("%MAX%"), FIntToText(scriptHandlerMax));
    // The handlers ask for the step at each click, wheel turn or key press, so a changed custom
    // property takes effect at the next one. The slider's min, max and step are set once, when the
    // script loads.
    text.replace(QStringLiteral("%STEP%"), FIntToText(scriptHandlerStep));
    // The default applies to the reset button and to a page with no stored zoom in this browser
    // tab; a stored value comes first. It does not pass through limitZoom(), but the slider holds
    // it within its range: a default of 200 on a slider that ends at 160 gives 160, and that is
    // the value saved. A placeholder added to the script needs its own replacement here, because a
    // token left in place is a syntax error and the browser would then run none of the script.
    text.replace(QStringLiteral("%DEFAULT%"), FIntToText(scriptDefaultZoom));
    // Every line ends with CR LF, the last one included.
    text.replace(u'\n', QStringLiteral("\r\n"));
    // The widening may happen only once, since a second pass would turn CR LF into CR CR LF. The
    // last line gets its line end because the literal's closing delimiter stands on a line of its
    // own, after a final line feed.
    return text;
}

// Writes the script into the data folder of the publication. There is no return value: a file that
// cannot be opened and a file that is not written whole are both passed to FFile_Failed() with the
// path. The member writer HtmlPage is borrowed for the job, and is opened and closed within this
// call.
void kClassWebsite::FWrite_ModelDisplayScript()
{
    // The name is appended without a separator, so TargetDataDir has to end with one. The name is
    // fixed and has to match the address by which the pages load the script.
    const QString path = TargetDataDir + QStringLiteral("@Model_Display.js");
    // Without an open file there is nothing to write or close, so the method reports the path and
    // leaves at once.
    if (!HtmlPage.cFile_Open(path)) {
        FFile_Failed(path);
        return;
    }
    // The whole script goes out in a single call with its line ends already in place. The result
    // of the write is not looked at here; the check after the close covers it.
    HtmlPage.cWrite_Line(FModelDisplayScript_Text());
    // The close comes before the check because a writer may hold back text until then, and a full
    // disk may show only when that last part is written.
    HtmlPage.cFile_Close();
    // A file cut short would reach the browser as broken JavaScript, so it is reported just like
    // one that could not be opened. The incomplete file is not removed here.
    if (!HtmlPage.cFile_Whole())
        FFile_Failed(path);
}
