#!/usr/bin/env python3
"""Opens pages of a published web site in chromium-headless-shell and reports what a visitor sees.

Usage: site_browser.py <config.json>

The config names the site folder, the chromium binary, a file for the screenshot and the pages:
"all" (every page to load), "wide", "tall", "labels", "nopic" and "fixture" (model pages). The
site is served by "python3 -m http.server" on a free loopback port; chromium is driven over
--remote-debugging-pipe with the DevTools protocol. Input is sent as real input events
(Input.dispatch...); the page's alert, print and console.error are stubbed and every finding is
read from the DOM. The findings go to stdout as one JSON object.
"""

import base64
import json
import sys

from chromium_pipe import Browser, Server

STUBS = r"""
window.__errors = [];
window.__alerts = [];
window.__opened = [];
window.__printed = 0;
console.error = function () {
  window.__errors.push(Array.prototype.map.call(arguments, String).join(' '));
};
window.alert = function (message) { window.__alerts.push(String(message)); };
window.print = function () { window.__printed += 1; };
window.open = function (url, target) { window.__opened.push([String(url), String(target)]); return null; };
window.addEventListener('error', function (event) {
  window.__errors.push('uncaught: ' + (event.message || (event.target && event.target.outerHTML)));
}, true);
"""

SETTLE = """new Promise(function (done) {
  requestAnimationFrame(function () { requestAnimationFrame(function () { setTimeout(done, %d); }); });
})"""


class Tab:
    """The page of the shared browser as the model-page checks use it: the data folder as base,
    a 1000 x 700 view, the page's own error list and the protocol's exceptions as its problems."""

    def __init__(self, browser, base):
        self.browser = browser
        self.base = base
        self.send('Emulation.setDeviceMetricsOverride',
                  {'width': 1000, 'height': 700, 'deviceScaleFactor': 1, 'mobile': False})

    def send(self, method, params=None):
        return self.browser.call(method, params)

    def settle(self, milliseconds=150):
        self.eval(SETTLE % milliseconds)

    def open(self, page):
        self.browser.errors = []
        self.browser.open(self.base + page, 0)
        self.settle(300)

    def reload(self):
        before = self.browser.loaded
        self.send('Page.reload')
        self.browser.wait_loaded(before, 0)
        self.settle(400)

    def eval(self, expression):
        return self.browser.evaluate(expression, None)

    def problems(self):
        # The evaluation's answer comes after every exception the page reported before it.
        own = self.eval('window.__errors') or []
        thrown = self.browser.errors
        self.browser.errors = []
        return thrown + own

    def centre(self, selector):
        return self.eval("""(function () {
          const r = document.querySelector(%s).getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2];
        })()""" % json.dumps(selector))

    def mouse(self, kind, x, y, **extra):
        params = {'type': kind, 'x': x, 'y': y}
        params.update(extra)
        self.send('Input.dispatchMouseEvent', params)

    def click(self, x, y):
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, button='left', clickCount=1)
        self.mouse('mouseReleased', x, y, button='left', clickCount=1)

    def wheel(self, x, y, delta, ctrl):
        self.mouse('mouseWheel', x, y, deltaX=0, deltaY=delta, modifiers=2 if ctrl else 0)

    def key(self, character):
        codes = {'+': ('Equal', 187, 8), '-': ('Minus', 189, 0), '=': ('Equal', 187, 0), '_': ('Minus', 189, 8)}
        code, virtual, modifiers = codes[character]
        common = {'key': character, 'code': code, 'windowsVirtualKeyCode': virtual, 'modifiers': modifiers}
        self.send('Input.dispatchKeyEvent', dict(common, type='keyDown', text=character))
        self.send('Input.dispatchKeyEvent', dict(common, type='keyUp'))

    def zoom(self):
        return self.eval("[document.getElementById('zoomSlider').value, "
                         "document.getElementById('zoomLabel').textContent]")


def area_coords(tab):
    return tab.eval("Array.from(document.querySelectorAll('area[data-id]')).map(a => a.getAttribute('coords'))")


def run(config):
    found = {}
    with Server(config['site']) as server, Browser(scripts=[STUBS], binary=config['chromium'], size=(1000, 700),
                                                   log_errors=False) as browser:
        tab = Tab(browser, server.base + 'VIMO_Data/')

        # Every page of the site loads without an error.
        errors = {}
        for page in config['all']:
            tab.open(page)
            problems = tab.problems()
            if problems:
                errors[page] = problems
        found['errors'] = errors

        # The screenshot of the wide model as a visitor sees it at 1000 x 700.
        tab.open(config['wide'])
        shot = tab.send('Page.captureScreenshot', {'format': 'png'})
        with open(config['screenshot'], 'wb') as picture:
            picture.write(base64.b64decode(shot['data']))
        found['viewport'] = tab.eval('[window.innerWidth, window.innerHeight]')
        found['firstZoom'] = tab.zoom()

        # A label written with character references shows as markup: the bold element.
        tab.open(config['fixture'])
        found['fixtureOriginal'] = area_coords(tab)
        x, y = tab.eval("""(function () {
          const image = document.getElementById('zoomImage').getBoundingClientRect();
          const c = document.querySelectorAll('area[data-id]')[1].getAttribute('coords').split(',').map(Number);
          return [image.left + (c[0] + c[2]) / 2, image.top + (c[1] + c[3]) / 2];
        })()""")
        tab.mouse('mouseMoved', x, y)
        tab.settle(50)
        found['boldTooltip'] = tab.eval("""(function () {
          const t = document.getElementById('tooltip');
          return [t.style.display, t.innerHTML];
        })()""")

        # At 150 % the areas take one and a half times their coordinates.
        for _ in range(5):
            tab.key('+')
        tab.settle(400)
        found['fixtureZoom'] = tab.zoom()
        found['fixtureScaled'] = area_coords(tab)

        # Ctrl with the wheel steps down to 10 and up to 160; the page itself never zooms.
        tab.open(config['wide'])
        x, y = tab.centre('#bottomFrame')
        steps = []
        for _ in range(12):
            tab.wheel(x, y, 100, True)
            tab.settle(20)
            steps.append(tab.zoom()[0])
        found['wheelDown'] = steps
        steps = []
        for _ in range(17):
            tab.wheel(x, y, -100, True)
            tab.settle(20)
            steps.append(tab.zoom()[0])
        found['wheelUp'] = steps
        tab.settle(300)
        found['wheelEnd'] = tab.zoom()
        found['wheelStored'] = tab.eval("sessionStorage.getItem('zoomLevel_' + location.pathname)")
        found['pageScale'] = tab.eval('window.visualViewport.scale')

        # "-" and "+" step by 10 from the default; a key in the focused slider is the slider's.
        tab.eval("sessionStorage.clear()")
        tab.open(config['wide'])
        keys = []
        for character in ['-', '-', '+', '=', '_']:
            tab.key(character)
            tab.settle(20)
            keys.append(tab.zoom()[0])
        found['keys'] = keys

        # Dragging the slider's thumb to the left end zooms to the smallest value.
        tab.eval("sessionStorage.clear()")
        tab.open(config['wide'])
        box = tab.eval("""(function () {
          const s = document.getElementById('zoomSlider');
          const r = s.getBoundingClientRect();
          return [r.left, r.top, r.width, r.height, Number(s.min), Number(s.max), Number(s.value)];
        })()""")
        left, top, width, height, low, high, value = box
        thumb = left + (value - low) / (high - low) * width
        middle = top + height / 2
        tab.mouse('mouseMoved', thumb, middle)
        tab.mouse('mousePressed', thumb, middle, button='left', clickCount=1)
        for step in range(1, 11):
            tab.mouse('mouseMoved', thumb - (thumb - left + 30) * step / 10, middle, button='left', buttons=1)
        tab.mouse('mouseReleased', left - 30, middle, button='left', clickCount=1)
        tab.settle(400)
        found['drag'] = tab.zoom()
        found['dragWidth'] = tab.eval("[document.getElementById('zoomImage').style.width, "
                                      "document.getElementById('zoomImage').naturalWidth]")

        # A reload restores zoom and scroll position.
        tab.eval("sessionStorage.clear()")
        tab.open(config['wide'])
        tab.key('+')
        tab.key('+')
        tab.settle(400)
        x, y = tab.centre('#bottomFrame')
        for _ in range(3):
            tab.wheel(x, y, 200, False)
            tab.settle(100)
        tab.settle(400)
        relative = """(function () {
          const a = document.getElementById('bottomFrame');
          return [a.scrollTop / Math.max(1, a.scrollHeight - a.clientHeight),
                  a.scrollLeft / Math.max(1, a.scrollWidth - a.clientWidth), a.scrollTop];
        })()"""
        found['beforeReload'] = [tab.zoom(), tab.eval(relative)]
        tab.reload()
        found['afterReload'] = [tab.zoom(), tab.eval(relative),
                                tab.eval("[document.getElementById('zoomImage').style.width, "
                                         "document.getElementById('zoomImage').naturalWidth]")]

        # Descriptions holding markup show as text in the tooltip and run nothing.
        tab.open(config['labels'])
        tips = []
        for index in range(tab.eval("document.querySelectorAll('area[data-id]').length")):
            x, y = tab.eval("""(function () {
              const image = document.getElementById('zoomImage').getBoundingClientRect();
              const c = document.querySelectorAll('area[data-id]')[%d].getAttribute('coords').split(',').map(Number);
              return [image.left + (c[0] + c[2]) / 2, image.top + (c[1] + c[3]) / 2];
            })()""" % index)
            tab.mouse('mouseMoved', x, y)
            tab.settle(50)
            tips.append(tab.eval("""(function () {
              const t = document.getElementById('tooltip');
              return [t.style.display, t.textContent, t.children.length];
            })()"""))
        found['tooltips'] = tips
        tab.settle(300)
        found['ran'] = tab.eval("typeof window.__pwned === 'undefined' ? 'nothing' : 'ran'")
        found['labelErrors'] = tab.problems()

        # Print takes A4 landscape for the wide diagram and portrait for the tall one.
        orientation = {}
        for name in ('wide', 'tall'):
            tab.open(config[name])
            x, y = tab.centre('button[onclick="printPage(event)"]')
            tab.click(x, y)
            orientation[name] = tab.eval("""new Promise(function (done) {
              const started = performance.now();
              (function look() {
                const frame = document.querySelector('iframe');
                if (frame && frame.contentDocument && frame.contentDocument.querySelector('style')) {
                  const d = frame.contentDocument;
                  done([d.querySelector('style').textContent.match(/size: A4 [a-z]+/)[0], d.title,
                        d.querySelector('title').children.length, d.querySelector('img').alt]);
                } else if (performance.now() - started > 450) {
                  done(null);
                } else {
                  setTimeout(look, 10);
                }
              })();
            })""")
            tab.settle(700)
            orientation[name + 'After'] = tab.eval("[document.querySelectorAll('iframe').length, window.__alerts]")
        found['print'] = orientation

        # Without its diagram a page zooms without effect, and Print says why it cannot print.
        tab.open(config['nopic'])
        tab.key('+')
        x, y = tab.centre('#bottomFrame')
        tab.wheel(x, y, 100, True)
        x, y = tab.centre('button[onclick="printPage(event)"]')
        tab.click(x, y)
        tab.settle(100)
        found['nopic'] = [tab.eval('window.__alerts'), tab.problems()]
    return found


def main():
    with open(sys.argv[1], encoding='utf-8') as source:
        config = json.load(source)
    json.dump(run(config), sys.stdout)


if __name__ == '__main__':
    main()
