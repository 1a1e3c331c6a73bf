#!/usr/bin/env python3
"""Walks published web sites as a visitor would and reports every sign of a script that the
site's texts or settings ran.

Usage: site_hostile.py <config.json>

The config names the chromium binary, the loopback port of the beacon (the payloads of a hostile
site ask it for "/pwned/..." when they run) and the sites: a name and a folder each. Every site
is served over loopback HTTP and read from file://; every page is loaded in one browser, every
link and image-map area of it is clicked with real mouse input (Input.dispatchMouseEvent at the
element's place on the screen), and so are the links of the explorer tree inside Index.html.
Host names other than 127.0.0.1 resolve to nothing, so no click leaves the machine.

Per site and way of loading, the report gives: "pages", "clicks" (link and area clicks),
"missed" (links and areas no point on the screen reaches), "pwned" (pages where a payload's
marker window.__pwned was set), "beacons" (payload requests the beacon received), "bad"
(attributes and elements a payload put into a document: an event handler or script naming the
marker, an href or src with a scheme other than http, https, mailto or file), "opened"
(window.open calls with such a scheme), "alerts" (alert texts) and "exceptions" (the script
exceptions the pages raised, with addresses and ids made neutral so two sites compare).
"""

import base64
import http.server
import json
import os
import re
import socketserver
import sys
import threading
import time
import urllib.parse

from chromium_pipe import Browser, Server

PRELUDE = r"""
(function () {
  var realOpen = window.open;
  window.__opened = [];
  window.__alerts = [];
  window.open = function (url) {
    window.__opened.push(String(url));
    return realOpen.apply(window, arguments);
  };
  window.alert = function (message) { window.__alerts.push(String(message)); };
  window.confirm = function (message) { window.__alerts.push(String(message)); return false; };
  window.prompt = function (message) { window.__alerts.push(String(message)); return null; };
  window.print = function () {};
})();
"""

# What a payload can leave in a document: an element or handler naming the marker, or an
# address with a scheme that runs or carries content of its own.
SCAN = r"""
(function () {
  var bad = [];
  var own = /^javascript:clickOnNode\(["'][\w{}-]*["']\)$/;
  var scheme = function (value) {
    var text = value.replace(/[\t\n\r]/g, '').replace(/^[\x00-\x20]+/, '');
    var match = /^([a-z][a-z0-9+.-]*):/i.exec(text);
    return match ? match[1].toLowerCase() : '';
  };
  var addresses = ['href', 'src', 'action', 'formaction', 'xlink:href', 'data', 'background', 'poster', 'srcdoc'];
  document.querySelectorAll('*').forEach(function (element) {
    if (element.tagName === 'SCRIPT' && /pwned/i.test(element.textContent))
      bad.push('script element: ' + element.textContent.slice(0, 100));
    Array.prototype.forEach.call(element.attributes, function (attribute) {
      var name = attribute.name.toLowerCase(), value = attribute.value;
      if (/^on/.test(name) && /pwned/i.test(value))
        bad.push(element.tagName + ' ' + name + '=' + value.slice(0, 100));
      if (addresses.indexOf(name) >= 0) {
        var found = scheme(value);
        if (found && ['http', 'https', 'mailto', 'file'].indexOf(found) < 0 && !own.test(value.trim()))
          bad.push(element.tagName + ' ' + name + '=' + value.slice(0, 100));
      }
    });
  });
  return bad;
})()
"""

MARKERS = """(function () {
  var found = [window.__pwned === undefined ? '' : String(window.__pwned), (window.__opened || []).slice(),
               (window.__alerts || []).slice()];
  window.__opened = [];
  window.__alerts = [];
  return found;
})()"""

# The place on the screen of the i-th link or area, brought into view: [description, [x, y] or
# null, whether the element itself is what a click there reaches].
LOCATE = r"""
(function (index) {
  if (window.__walkToken !== 1)
    return 'left';
  var list = Array.prototype.slice.call(document.querySelectorAll('a[href], area'));
  var element = list[index];
  if (!element)
    return null;
  var description = element.tagName + ' ' + (element.getAttribute('href') || '') + ' '
    + (element.getAttribute('data-id') || element.textContent.trim().slice(0, 40));
  // A link that loads its page in this window: the walk comes back after it.
  var href = (element.getAttribute('href') || '').trim();
  var here = !element.getAttribute('target') && href !== '' && href.charAt(0) !== '#'
    && !/^javascript:/i.test(href);
  var reaches = function (x, y) {
    var hit = document.elementFromPoint(x, y);
    return hit === element || (element.tagName !== 'AREA' && element.contains(hit));
  };
  if (element.tagName === 'AREA') {
    var map = element.parentElement;
    var image = map && document.querySelector('img[usemap="#' + map.name + '"]');
    if (!image)
      return [description, null, false, here];
    var c = element.getAttribute('coords').split(',').map(Number);
    var points = [[0.5, 0.5], [0.25, 0.5], [0.75, 0.5], [0.5, 0.25], [0.5, 0.75], [0.1, 0.1], [0.9, 0.9], [0.1, 0.9],
                  [0.9, 0.1]];
    for (var p = 0; p < points.length; ++p) {
      var cx = c[0] + (c[2] - c[0]) * points[p][0], cy = c[1] + (c[3] - c[1]) * points[p][1];
      var box = document.getElementById('bottomFrame') || document.scrollingElement;
      var view = box.getBoundingClientRect();
      var r = image.getBoundingClientRect();
      box.scrollLeft += r.left + cx - (view.left + Math.min(view.width, innerWidth) / 2);
      box.scrollTop += r.top + cy - (view.top + Math.min(view.height, innerHeight) / 2);
      r = image.getBoundingClientRect();
      var x = r.left + cx, y = r.top + cy;
      if (reaches(x, y))
        return [description, [x, y], true, here];
    }
    return [description, null, false, here];
  }
  element.scrollIntoView({block: 'center', inline: 'center'});
  var rect = element.getBoundingClientRect();
  if (rect.width === 0 || rect.height === 0)
    return [description, null, false, here];
  var x = rect.left + rect.width / 2, y = rect.top + rect.height / 2;
  return [description, [x, y], reaches(x, y), here];
})(%d)
"""

ALLOWED_SCHEMES = ('', 'http', 'https', 'mailto', 'file')


def scheme_of(address):
    text = re.sub(r'[\t\n\r]', '', address).lstrip(''.join(chr(c) for c in range(0x21)))
    match = re.match(r'([A-Za-z][A-Za-z0-9+.-]*):', text)
    return match.group(1).lower() if match else ''


class Beacon:
    """Records the path of every request on its loopback port; answers 204."""

    def __init__(self, port):
        self.paths = []
        lock = threading.Lock()
        paths = self.paths

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with lock:
                    paths.append(self.path)
                self.send_response(204)
                self.end_headers()

            do_POST = do_GET

            def log_message(self, *args):
                pass

        socketserver.TCPServer.allow_reuse_address = True
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Walker:
    def __init__(self, browser, beacon):
        self.browser = browser
        self.beacon = beacon

    # ---- protocol helpers ----
    def browser_call(self, method, params=None):
        session = self.browser.session
        self.browser.session = None
        try:
            return self.browser.call(method, params)
        finally:
            self.browser.session = session

    def close_popups(self):
        own = None
        for target in self.browser_call('Target.getTargets')['targetInfos']:
            if target['type'] != 'page':
                continue
            if target.get('attached') and own is None:
                own = target['targetId']
                continue
            try:
                self.browser_call('Target.closeTarget', {'targetId': target['targetId']})
            except RuntimeError:
                pass

    def frame_ids(self):
        found = []

        def walk(tree):
            found.append(tree['frame']['id'])
            for child in tree.get('childFrames', []):
                walk(child)

        walk(self.browser.call('Page.getFrameTree')['frameTree'])
        return found

    def evaluate(self, expression, frame_id=None):
        params = {'expression': expression, 'returnByValue': True, 'awaitPromise': True}
        if frame_id is not None:
            deadline = time.time() + 3
            while frame_id not in self.browser.contexts and time.time() < deadline:
                self.browser.pump(0.05)
            if frame_id not in self.browser.contexts:
                return None
            params['contextId'] = self.browser.contexts[frame_id]
        try:
            result = self.browser.call('Runtime.evaluate', params)
        except RuntimeError:
            return None
        if 'exceptionDetails' in result:
            return None
        return result['result'].get('value')

    def open(self, url):
        before = self.browser.loaded
        self.browser.call('Page.navigate', {'url': url})
        deadline = time.time() + 30
        while self.browser.loaded == before and time.time() < deadline:
            self.browser.pump(0.01)
        self.browser.pump(0.03)
        self.evaluate('window.__walkToken = 1')

    def mouse_click(self, x, y):
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            params = {'type': kind, 'x': x, 'y': y}
            if kind != 'mouseMoved':
                params.update(button='left', clickCount=1)
            self.browser.call('Input.dispatchMouseEvent', params)
        self.browser.pump(0.01)

    # ---- findings ----
    def markers(self, page, found, frame_id=None):
        markers = self.evaluate(MARKERS, frame_id)
        if not markers:
            return
        pwned, opened, alerts = markers
        if pwned:
            found['pwned'].append('%s: %s' % (page, pwned))
        for address in opened:
            if scheme_of(address) not in ALLOWED_SCHEMES:
                found['opened'].append('%s: %s' % (page, address[:100]))
        for text in alerts:
            found['alerts'].append('%s: %s' % (page, text[:100]))

    def collect(self, page, found):
        for frame_id in self.frame_ids():
            for item in self.evaluate(SCAN, frame_id) or []:
                found['bad'].append('%s: %s' % (page, item))
            self.markers(page, found, frame_id)

    def walk_page(self, url, page, found):
        self.open(url)
        self.collect(page, found)
        count = self.evaluate("document.querySelectorAll('a[href], area').length") or 0
        for index in range(count):
            place = self.evaluate(LOCATE % index)
            if place == 'left' or place is None:
                # The last click left the page (or is leaving it): back.
                self.open(url)
                place = self.evaluate(LOCATE % index)
            if not isinstance(place, list):
                continue
            description, point, reaches, here = place
            if point is None or not reaches:
                found['missed'].append('%s: %s' % (page, description[:120]))
                continue
            before = self.browser.loaded
            self.mouse_click(point[0], point[1])
            found['clicks'] += 1
            # What the click did, read before its page is left.
            self.markers(page, found)
            if here:
                # A page of the site, walked on its own: once it is there, back again (a new
                # navigation while the click's is under way may never be answered).
                deadline = time.time() + 2
                while self.browser.loaded == before and time.time() < deadline:
                    self.browser.pump(0.01)
                self.open(url)
        self.browser.pump(0.1)
        self.collect(page, found)
        self.close_popups()

    def walk_tree(self, url, found):
        """The explorer tree inside Index.html: every link it shows, clicked until none is new."""
        self.open(url)
        clicked = set()
        for _ in range(60):
            frames = self.browser.frames()
            frame_id = frames.get('FRAME_EXPLORER')
            if frame_id is None:
                break
            links = self.evaluate("""Array.prototype.map.call(document.querySelectorAll('a[href]'), function (a) {
                var r = a.getBoundingClientRect();
                return [a.getAttribute('href') + ' ' + a.textContent.trim(), r.width > 0 && r.height > 0];
              })""", frame_id) or []
            pending = [i for i, (key, shown) in enumerate(links) if shown and key not in clicked]
            if not pending:
                break
            index = pending[0]
            clicked.add(links[index][0])
            offset = self.evaluate("""(function () { var f = document.querySelector('iframe[name=FRAME_EXPLORER]');
                var r = f.getBoundingClientRect(); return [r.left + f.clientLeft, r.top + f.clientTop]; })()""")
            place = self.evaluate("""(function (i) { var a = document.querySelectorAll('a[href]')[i];
                a.scrollIntoView({block: 'center'}); var r = a.getBoundingClientRect();
                return [r.left + r.width / 2, r.top + r.height / 2]; })(%d)""" % index, frame_id)
            if not offset or not place:
                found['missed'].append('Index.html: ' + links[index][0][:120])
                continue
            self.mouse_click(offset[0] + place[0], offset[1] + place[1])
            found['clicks'] += 1
            self.markers('Index.html', found, frame_id)
            self.browser.pump(0.1)
            if self.evaluate('window.__walkToken') != 1:
                self.collect('Index.html (after a click)', found)
                self.open(url)
        self.collect('Index.html', found)
        self.close_popups()


def neutral(text, bases):
    # A target the browser refuses is one exception whatever its address.
    text = re.sub(r"invalid URL '.*'", 'invalid URL', text, flags=re.S)
    for base in bases:
        text = text.replace(base, '<site>/')
    text = re.sub(r'http://127\.0\.0\.1:\d+/', '<site>/', text)
    text = re.sub(r'[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}', '<id>', text)
    text = re.sub(r':\d+:\d+', '', text)
    return text.split('\n')[0]


def pages_of(folder):
    pages = []
    for root, _, files in os.walk(folder):
        for name in files:
            if name.lower().endswith('.html'):
                pages.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, '/'))
    return sorted(pages)


def walk_site(browser, beacon, folder, base):
    started = time.time()
    found = {'pages': 0, 'list': pages_of(folder), 'clicks': 0, 'missed': [], 'pwned': [], 'beacons': [], 'bad': [], 'opened': [],
             'alerts': [], 'exceptions': []}
    walker = Walker(browser, beacon)
    browser.errors = []
    del beacon.paths[:]
    for page in pages_of(folder):
        found['pages'] += 1
        url = base + urllib.parse.quote(page)
        if page == 'Index.html':
            walker.walk_tree(url, found)
        else:
            walker.walk_page(url, page, found)
    walker.open('about:blank')
    browser.pump(0.3)
    found['beacons'] = [path for path in beacon.paths if path.startswith('/pwned')]
    bases = [base, base.replace('file://', 'file://'.upper())]
    found['exceptions'] = sorted(set(neutral(error, bases) for error in browser.errors
                                     if error.startswith('script error') or error.startswith('console error')))
    found['seconds'] = round(time.time() - started, 1)
    return found


def tooltip_shot(browser, beacon, folder, base, picture):
    """The model page with the most areas, the pointer on its first object area: the tooltip's
    text and element count, and a screenshot."""
    walker = Walker(browser, beacon)
    best, most = None, -1
    for page in pages_of(folder):
        if page.startswith('VIMO_Data/') and page.endswith('.HTML'):
            with open(os.path.join(folder, page), encoding='utf-8', errors='replace') as source:
                areas = source.read().count('<area ')
            if areas > most:
                best, most = page, areas
    walker.open(base + urllib.parse.quote(best))
    index = walker.evaluate("""Array.prototype.findIndex.call(document.querySelectorAll('a[href], area'),
        function (e) { return e.tagName === 'AREA' && !e.getAttribute('target') && /O.*\\.HTML$/.test(e.getAttribute('href')); })""")
    place = walker.evaluate(LOCATE % index)
    browser.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': place[1][0], 'y': place[1][1]})
    # A loaded machine shows the tooltip later: wait for it (up to 20 s) rather than a fixed time.
    shown = "(function () { var t = document.getElementById('tooltip'); return t && t.style.display; })()"
    deadline = time.time() + 20
    browser.pump(0.3)
    step = 0
    while walker.evaluate(shown) != 'block' and time.time() < deadline:
        # The pointer moved again within the area, found anew: the page may have taken the first
        # move before its handlers were in place, or scrolled since.
        step += 1
        place = walker.evaluate(LOCATE % index)
        browser.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': place[1][0] + step % 2, 'y': place[1][1]})
        browser.pump(0.2)
    shot = browser.call('Page.captureScreenshot', {'format': 'png'})['data']
    with open(picture, 'wb') as out:
        out.write(base64.b64decode(shot))
    return walker.evaluate("""(function () { var t = document.getElementById('tooltip');
        return [t.style.display, t.textContent, t.children.length]; })()""")


def main():
    with open(sys.argv[1], encoding='utf-8') as source:
        config = json.load(source)
    report = {}
    beacon = Beacon(config['beacon'])
    # Every host but this machine resolves to nothing: no click leaves it.
    arguments = ['--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1']
    try:
        with Browser(scripts=[PRELUDE], binary=config['chromium'], size=(1200, 900), log_errors=False,
                     arguments=arguments) as browser:
            for site in config['sites']:
                folder = site['folder']
                with Server(folder) as server:
                    report[site['name'] + ':http'] = walk_site(browser, beacon, folder, server.base)
                    if site['name'] == 'hostile' and config.get('screenshot'):
                        report['tooltip'] = tooltip_shot(browser, beacon, folder, server.base, config['screenshot'])
                report[site['name'] + ':file'] = walk_site(browser, beacon, folder,
                                                           'file://' + urllib.parse.quote(os.path.abspath(folder)) + '/')
    finally:
        beacon.close()
    json.dump(report, sys.stdout)


if __name__ == '__main__':
    main()
