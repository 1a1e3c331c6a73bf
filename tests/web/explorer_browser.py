#!/usr/bin/python3
"""Drives headless Chromium over its debugging pipe through the published site's explorer.

explorer_browser.py SCENARIO SITE_FOLDER OUTPUT_FOLDER

The site folder holds what the writers wrote and "site.json", the tree in entry order. Every
scenario prints one line per failed check and ends with "N checks passed" when none failed.
Clicks and typing are sent as input events at the element's place on the screen; the page's
state is read back from its own script.
"""

import json
import os
import re
import sys
import urllib.parse

from chromium_pipe import Browser, Server
UA_FIREFOX = 'Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0'
UA_UNKNOWN = 'Lynx/2.9.0 libwww-FM/2.14 SSL-MM/1.4.1'
UA_NETSCAPE4 = 'Mozilla/4.7 [en] (X11; U; Linux 2.2.16 i686)'


class Checks:
    def __init__(self):
        self.failed = []
        self.count = 0

    def check(self, condition, what, detail=''):
        self.count += 1
        if not condition:
            self.failed.append('FAIL: %s %s' % (what, detail))
        return condition

    def equal(self, actual, expected, what):
        return self.check(actual == expected, what, 'got %r, expected %r' % (actual, expected))

    def report(self):
        for line in self.failed:
            print(line)
        if not self.failed:
            print('%d checks passed' % self.count)
        return 1 if self.failed else 0


# ---- what the scenarios share ----

def load_site(folder):
    with open(os.path.join(folder, 'site.json'), encoding='utf-8') as source:
        return json.load(source)


def theme_rgb(expression):
    red, green, blue = re.findall(r'\d+', expression)[:3]
    return 'rgb(%s, %s, %s)' % (red, green, blue)


def entry(site, name):
    return [n for n in site['nodes'] if n['name'] == name][0]['entry']


def node_by_entry(site, number):
    return [n for n in site['nodes'] if n['entry'] == number][0]


def displayed(browser, number):
    """'block', 'none' or None (not drawn) for a node's block in modes 1 and 3."""
    return browser.evaluate("(function () { var e = document.getElementById('folder%d');"
                            " return e ? e.style.display : null; })()" % number, 'FRAME_EXPLORER')


def explorer(browser, expression):
    return browser.evaluate(expression, 'FRAME_EXPLORER')


def image_ending(browser, image_id):
    source = explorer(browser, "(function () { var e = document.getElementById('%s'); return e ? e.src : ''; })()" % image_id)
    return source.rsplit('/', 1)[-1]


def check_pictures_loaded(checks, browser, what):
    broken = explorer(browser, "Array.prototype.filter.call(document.images, function (i) {"
                               " return i.offsetParent != null && (!i.complete || i.naturalWidth == 0); })"
                               ".map(function (i) { return i.src; })")
    checks.equal(broken, [], what + ': every shown picture loaded')


def check_no_errors(checks, browser, what):
    checks.equal(browser.errors, [], what + ': no script error')
    browser.errors = []


def model_icon(site, number, state):
    return 'Model_%d_%s.png' % (node_by_entry(site, number)['type'], state)


# ---- the published site in Chromium, Firefox, an unknown browser and one with layers ----

def dynamic_tree(checks, site, browser, mode, deferred, base, png=None):
    """Modes 1 and 3: the root and the groups shown, the clicks of a visitor."""
    what = 'mode %d' % mode
    checks.equal(explorer(browser, 'browserVersion'), mode, what + ' chosen')
    checks.equal(bool(explorer(browser, 'supportsDeferral')), deferred, what + ' deferral')
    sales, chain, orders, detail, bills = (entry(site, n) for n in ('Ventas', 'Cadena de valor', "Pedidos 'A'",
                                                                    'Detalle \\ fino', 'Facturas'))
    mapping, buying, payments, empty = (entry(site, n) for n in ('Mapa <i>no</i>', 'Compras', 'Compras y pagos', 'Vacío'))
    root_text = explorer(browser, "document.getElementById('itemTextLink0').textContent")
    checks.equal(root_text, "Empresa <Demo> & 'Cía'", what + ' project name shown as text')
    for number in (0, sales, buying, empty):
        checks.equal(displayed(browser, number), 'block', what + ' shown at start %d' % number)
    for number in (chain, orders, detail, bills, mapping, payments):
        checks.equal(displayed(browser, number), None if deferred else 'none', what + ' closed at start %d' % number)
    checks.equal(image_ending(browser, 'nodeIcon%d' % sales), 'Explorer_Node_Plus1.png', what + ' plus of a group')
    checks.equal(image_ending(browser, 'nodeIcon%d' % empty), 'Explorer_Line_Edge2.png', what + ' line end of the last group')
    checks.equal(image_ending(browser, 'folderIcon%d' % sales), 'Group_Close.png', what + ' closed group icon')
    checks.equal(image_ending(browser, 'folderIcon%d' % empty), 'Group_Close.png', what + ' empty group icon')

    # the plus opens the group with its models' type icons; the content frame stays
    browser.click('nodeIcon%d' % sales)
    for number in (chain, mapping):
        checks.equal(displayed(browser, number), 'block', what + ' shown after the plus %d' % number)
    checks.equal(displayed(browser, orders), None if deferred else 'none', what + ' deeper level still closed')
    checks.equal(image_ending(browser, 'nodeIcon%d' % sales), 'Explorer_Node_Minus1.png', what + ' minus of the open group')
    checks.equal(image_ending(browser, 'folderIcon%d' % sales), 'Group_Open.png', what + ' open group icon')
    checks.equal(image_ending(browser, 'folderIcon%d' % chain), model_icon(site, chain, 'Close'), what + ' model type icon')
    checks.equal(image_ending(browser, 'folderIcon%d' % mapping), model_icon(site, mapping, 'Close'),
                 what + ' childless model icon')
    checks.check(browser.frame_url('FRAME_PROCESS').endswith('/Welcome.html'), what + ' plus opens no page')
    checks.equal(explorer(browser, "(function (a) { return [a.textContent, a.querySelector('i')]; })"
                                   "(document.getElementById('itemTextLink%d'))" % mapping), ['Mapa <i>no</i>', None],
                 what + ' markup in a name stays text')

    # a model's text opens its page, is highlighted and is the last opened childless folder
    browser.click('itemTextLink%d' % mapping)
    browser.pump(0.5)
    checks.check(browser.frame_url('FRAME_PROCESS').endswith('/VIMO_Data/' + node_by_entry(site, mapping)['page']),
                 what + ' model page in the content frame', browser.frame_url('FRAME_PROCESS'))
    style = explorer(browser, "(function (s) { return [s.color, s.backgroundColor]; })"
                              "(document.getElementById('itemTextLink%d').style)" % mapping)
    checks.equal(style, ['white', theme_rgb(site['highlight'])], what + ' highlight colours')
    checks.equal(explorer(browser, 'lastOpenedFolder'), str(mapping), what + ' last opened childless folder')

    # a group's text opens the group and the welcome page, and closes that model
    browser.click('itemTextLink%d' % buying)
    browser.pump(0.5)
    checks.check(browser.frame_url('FRAME_PROCESS').endswith('/Welcome.html'), what + ' group opens the welcome page')
    checks.equal(displayed(browser, payments), 'block', what + ' group opened by its text')
    checks.equal(explorer(browser, 'indexOfEntries[%d].isOpen' % mapping), False, what + ' previous childless folder closed')
    checks.equal(explorer(browser, 'lastOpenedFolder'), None, what + ' a group is not recorded')
    restored = explorer(browser, "(function (s) { return [s.color, s.backgroundColor]; })"
                                 "(document.getElementById('itemTextLink%d').style)" % mapping)
    checks.equal(restored, ['', ''], what + ' earlier highlight given back')
    checks.equal(explorer(browser, "document.getElementById('itemTextLink%d').style.color" % buying), 'white',
                 what + ' group highlighted')

    # open a model with sub-levels, click a childless one: the one before closes
    browser.click('itemTextLink%d' % payments)
    browser.click('nodeIcon%d' % chain)
    checks.equal(image_ending(browser, 'folderIcon%d' % chain), model_icon(site, chain, 'Open'), what + ' open model icon')
    checks.equal(displayed(browser, orders), 'block', what + ' sub-level shown')
    browser.click('itemTextLink%d' % bills)
    browser.pump(0.3)
    checks.equal(explorer(browser, 'indexOfEntries[%d].isOpen' % payments), False, what + ' childless folder closed by the next')
    checks.equal(explorer(browser, 'lastOpenedFolder'), str(bills), what + ' the new one recorded')
    checks.check(browser.frame_url('FRAME_PROCESS').endswith(node_by_entry(site, bills)['page']), what + ' its page')

    # closing the group closes everything below it, which shows closed when it opens again
    browser.click('nodeIcon%d' % sales)
    for number in (chain, orders, bills, mapping):
        checks.equal(displayed(browser, number), 'none', what + ' hidden with the group %d' % number)
    checks.equal(explorer(browser, 'indexOfEntries[%d].isOpen' % chain), False, what + ' open sub-folder closed')
    checks.equal(explorer(browser, 'lastOpenedFolder'), None, what + ' closing the parent forgets the last opened folder')
    browser.click('nodeIcon%d' % sales)
    checks.equal(displayed(browser, chain), 'block', what + ' shown again')
    checks.equal(displayed(browser, orders), 'none', what + ' shown closed')
    browser.click('nodeIcon%d' % chain)
    browser.click('nodeIcon%d' % orders)
    checks.equal(image_ending(browser, 'folderIcon%d' % detail), model_icon(site, detail, 'Close'), what + ' level 4 icon')
    checks.equal(explorer(browser, 'document.cookie'), '', what + ' no cookie without PRESERVESTATE')
    check_pictures_loaded(checks, browser, what)
    if png:
        browser.click('itemTextLink%d' % detail)
        browser.pump(0.5)
        browser.screenshot(png)
    check_no_errors(checks, browser, what)
    checks.equal(browser.dialogs, [], what + ' no alert')


def scenario_chromium(checks, site, folder, output):
    with Server(folder) as server, Browser() as browser:
        browser.open(server.base + 'Index.html')
        checks.equal(explorer(browser, '[navigator.family, navigator.org, navigator.OS]'), ['safari', 'safari', 'nix'],
                     'Chromium detected')
        checks.equal(browser.evaluate('document.title', ''), 'VIMO - Sitio web de procesos', 'entry page title')
        checks.equal(browser.evaluate('document.title', 'FRAME_PROCESS'),
                     'Portal de Procesos \u2013 Camino hacia la Excelencia Organizacional', 'welcome page title')
        checks.equal(explorer(browser, "document.querySelector('.logo-container a').title"), 'VIMO Website', 'logo link')
        dynamic_tree(checks, site, browser, 1, False, server.base, os.path.join(output, 'web_explorer_site.png'))


def scenario_published(checks, site, folder, output):
    """A whole published site: the entry page with the tree and the welcome page, a model opened
    from the tree with its picture."""
    def number(browser, text):
        return explorer(browser, "(function (t) { var e = Array.prototype.find.call("
                                 "document.querySelectorAll('[id^=itemTextLink]'), function (e) {"
                                 " return e.textContent == t && e.offsetParent != null; });"
                                 " return e ? Number(e.id.slice(12)) : null; })(%s)" % json.dumps(text))

    with Server(folder) as server, Browser() as browser:
        browser.open(server.base + 'Index.html')
        browser.pump(0.5)
        checks.check(browser.frame_url('FRAME_PROCESS').endswith('/Welcome.html'), 'the welcome page beside the tree',
                     browser.frame_url('FRAME_PROCESS'))
        checks.equal(browser.evaluate("document.querySelector('h1').textContent", 'FRAME_PROCESS'), 'Estimados colegas,',
                     'the welcome page shown')
        shown = explorer(browser, "Array.prototype.filter.call(document.querySelectorAll('[id^=itemTextLink]'),"
                                  " function (e) { return e.offsetParent != null; })"
                                  ".map(function (e) { return e.textContent; })")
        checks.equal(shown, [site['project']] + site['groups'], 'the project and its groups in the tree')
        check_pictures_loaded(checks, browser, 'the tree')
        group = number(browser, site['groups'][0])
        checks.check(group is not None, 'the first group is there')
        if group is not None:
            browser.click('nodeIcon%d' % group)
        model = number(browser, site['model'])
        checks.check(model is not None, 'the model is shown in the opened group')
        if model is not None:
            browser.click('itemTextLink%d' % model)
            browser.pump(1.0)
            checks.check(browser.frame_url('FRAME_PROCESS').endswith('/VIMO_Data/' + site['page']),
                         'the model page opened', browser.frame_url('FRAME_PROCESS'))
            checks.equal(browser.evaluate("(function (i) { return i != null && i.complete && i.naturalWidth > 0; })"
                                          "(document.getElementById('zoomImage'))", 'FRAME_PROCESS'), True,
                         'the model picture loaded')
            browser.screenshot(os.path.join(output, 'website_published_model.png'))
        check_no_errors(checks, browser, 'published site')
        checks.equal(browser.dialogs, [], 'no alert')


def scenario_entries(checks, site, folder, output):
    """Every node of the tree opened by its plus: the entries in the explorer's order ("entries");
    each model's text ("models": name and page) opens its page, which the site holds."""
    visible = ("Array.prototype.filter.call(document.querySelectorAll('[id^=itemTextLink]'),"
               " function (e) { return e.offsetParent != null; })"
               ".map(function (e) { return [Number(e.id.slice(12)), e.textContent]; })")
    closed = ("Array.prototype.filter.call(document.querySelectorAll('[id^=nodeIcon]'),"
              " function (i) { return i.offsetParent != null && /Explorer_Node_Plus/.test(i.src); })"
              ".map(function (i) { return Number(i.id.slice(8)); })")

    def open_all(browser):
        for _ in range(500):
            plus = explorer(browser, closed)
            if not plus:
                return
            browser.click('nodeIcon%d' % plus[0])

    with Server(folder) as server, Browser() as browser:
        browser.open(server.base + 'Index.html')
        browser.pump(0.5)
        open_all(browser)
        checks.equal([text for _, text in explorer(browser, visible)], site['entries'], 'every entry in the explorer order')
        check_pictures_loaded(checks, browser, 'the opened tree')
        browser.screenshot(os.path.join(output, 'website_dialog_tree.png'))
        for model in site['models']:
            numbers = [n for n, text in explorer(browser, visible) if text == model['name']]
            if not numbers:
                browser.open(server.base + 'Index.html')
                browser.pump(0.5)
                open_all(browser)
                numbers = [n for n, text in explorer(browser, visible) if text == model['name']]
            if not checks.check(bool(numbers), 'the entry is shown', model['name']):
                continue
            browser.click('itemTextLink%d' % numbers[0])
            browser.pump(0.3)
            url = browser.frame_url('FRAME_PROCESS')
            checks.check(url.endswith('/VIMO_Data/' + model['page']), 'the model page opened', url)
            checks.check(os.path.isfile(os.path.join(folder, 'VIMO_Data', model['page'])), 'the page exists', model['page'])
        check_no_errors(checks, browser, 'every model opened')
        checks.equal(browser.dialogs, [], 'no alert')


def scenario_firefox(checks, site, folder, output):
    with Server(folder) as server, Browser(UA_FIREFOX) as browser:
        browser.open(server.base + 'Index.html')
        checks.equal(explorer(browser, '[navigator.family, navigator.version, navigator.org]'), ['gecko', 115, 'mozilla'],
                     'Firefox detected')
        checks.check(explorer(browser, "document.getElementById('domRoot') != null"), 'deferred tree in its container')
        dynamic_tree(checks, site, browser, 3, True, server.base)
    # a browser without the insertion methods gets them from the engine
    with Server(folder) as server, Browser(UA_FIREFOX, ["delete Element.prototype.insertAdjacentElement;"
                                   " delete Element.prototype.insertAdjacentHTML;"]) as browser:
        browser.open(server.base + 'Index.html')
        checks.check(explorer(browser, 'HTMLElement.prototype.hasOwnProperty("insertAdjacentHTML")'),
                     'insertion supplied by the engine')
        dynamic_tree(checks, site, browser, 3, True, server.base)


def scenario_unknown(checks, site, folder, output):
    with Server(folder) as server, Browser(UA_UNKNOWN) as browser:
        browser.open(server.base + 'Index.html')
        checks.equal(explorer(browser, '[navigator.family, navigator.org, browserVersion]'), ['', '', 0], 'mode 0 chosen')
        count = len(site['nodes'])
        checks.equal(explorer(browser, "document.querySelectorAll('#explorerContent table').length"), count,
                     'mode 0: every node written')
        checks.equal(explorer(browser, "document.querySelectorAll('[id^=folder]:not([id^=folderIcon])').length"), 0,
                     'mode 0: no block elements')
        checks.equal(explorer(browser, "Array.prototype.every.call(document.querySelectorAll('#explorerContent table'),"
                                       " function (t) { return t.offsetParent != null; })"), True, 'mode 0: all shown')
        checks.equal(explorer(browser, "document.querySelectorAll('[onclick]').length"), 0, 'mode 0: no folder handlers')
        checks.equal(explorer(browser, "indexOfEntries.every(function (n) { return n.isOpen; })"), True,
                     'mode 0: every folder open')
        chain = entry(site, 'Cadena de valor')
        checks.equal(image_ending(browser, 'nodeIcon%d' % chain), 'Explorer_Node_Minus1.png', 'mode 0: minus')
        browser.click('nodeIcon%d' % chain)
        checks.equal(explorer(browser, 'indexOfEntries[%d].isOpen' % chain), True, 'mode 0: node image does nothing')
        checks.equal(explorer(browser, "document.querySelectorAll('#explorerContent table').length"), count,
                     'mode 0: tree unchanged')
        mapping = entry(site, 'Mapa <i>no</i>')
        browser.click('itemTextLink%d' % mapping)
        browser.pump(0.5)
        checks.check(browser.frame_url('FRAME_PROCESS').endswith(node_by_entry(site, mapping)['page']),
                     'mode 0: the link opens the page')
        checks.equal(explorer(browser, "document.getElementById('itemTextLink%d').style.color" % mapping), '',
                     'mode 0: no colour change')
        check_pictures_loaded(checks, browser, 'mode 0')
        check_no_errors(checks, browser, 'mode 0')


LAYERS = r"""
(function () {
  // Stand-in layers: each <layer> element as the layer object a layer browser offered.
  function layerOf(element) {
    if (!element) return undefined;
    if (!element.standIn) {
      element.standIn = {
        get top() { return Number(element.getAttribute('top')); },
        get visibility() { return element.getAttribute('visibility'); },
        set visibility(value) { element.setAttribute('visibility', value); element.style.display = value == 'hidden' ? 'none' : ''; },
        clip: { height: 22 },
        moveBy: function (x, y) { element.setAttribute('top', Number(element.getAttribute('top')) + y); },
        document: { images: new Proxy({}, { get: function (target, name) { return element.querySelector('img[name="' + String(name) + '"]'); } }) }
      };
    }
    return element.standIn;
  }
  document.layers = new Proxy({}, { get: function (target, name) { return layerOf(document.getElementById(String(name))); } });
})();
"""

EXAMPLE_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Example</title></head><body>
<iframe name="FRAME_PROCESS" style="width: 300px; height: 40px"></iframe>
<div id="explorerContent">
<script src="./VIMO_Data/@Explorer_Browser.js"></script>
<script src="./VIMO_Data/@Explorer_Engine.js"></script>
<script src="example_data.js"></script>
<script>initializeDocument()</script>
</div></body></html>
"""

# Test trees built through the engine's own building functions; settings come from the query.
EXAMPLE_DATA = r"""
// The settings of the published data script, then the page's own from its query.
HIGHLIGHT = 1;
USETEXTLINKS = 1;
PATH_ICONS = './VIMO_Images/';
var query = location.search.substring(1).split('&');
var treeName = 'worked';
for (var q = 0; q < query.length; q++) {
  var pair = query[q].split('=');
  if (pair[0] == 'tree') treeName = pair[1];
  else if (pair[0] == 'treeID') continue;
  else if (pair[0]) window[pair[0]] = isNaN(pair[1]) ? decodeURIComponent(pair[1]) : Number(pair[1]);
}
if (treeName == 'worked') {
  foldersTree = GetFolder('R', 'Welcome.html');
  nodeA = AddFolder(foldersTree, GetFolder('A', 'Welcome.html'));
  AddFolder(nodeA, GetFolder('A1', 'Welcome.html'));
  nodeA2 = AddFolder(nodeA, GetFolder('A2', 'Welcome.html'));
  AddFolder(nodeA2, GetFolder('A2x', 'Welcome.html'));
  nodeB = AddFolder(foldersTree, GetFolder('B', 'Welcome.html'));
  AddFolder(nodeB, GetFolder('B1', 'Welcome.html'));
} else if (treeName == 'layers') {
  foldersTree = GetFolder('R', 'Welcome.html');
  nodeA = AddFolder(foldersTree, GetFolder('A', 'Welcome.html'));
  AddFolder(nodeA, GetFolder('A1', 'Welcome.html'));
  AddFolder(nodeA, GetFolder('A2', 'Welcome.html'));
  AddFolder(foldersTree, GetFolder('B', 'Welcome.html'));
} else if (treeName == 'cookies') {
  foldersTree = GetFolder('R', 'Welcome.html');
  var f1 = AddFolder(foldersTree, GetFolder('F1', 'Welcome.html'));
  AddFolder(f1, GetFolder('F2', 'Welcome.html'));
  var f3 = AddFolder(foldersTree, GetFolder('F3', 'Welcome.html'));
  for (var n = 4; n <= 11; n++) AddFolder(f3, GetFolder('F' + n, 'Welcome.html'));
  var f12 = AddFolder(f3, GetFolder('F12', 'Welcome.html'));
  AddFolder(f12, GetFolder('F13', 'Welcome.html'));
  AddDocument(foldersTree, GetLink('R', 'D14', 'Welcome.html'));
  AddFolder(foldersTree, GetFolder('F15', 'Welcome.html'));
  if (location.search.indexOf('treeID=') >= 0) foldersTree.treeID = 'Frameset';
} else if (treeName == 'documents') {
  foldersTree = GetFolder('R', 'Welcome.html');
  var folder1 = AddFolder(foldersTree, GetFolder('F', ''));
  folder1.addChildren([['Doc A', 'Welcome.html'], 'just a text', GetLink('R', 'Doc C', 'Welcome.html')]);
  var fixed = ['Doc D', 'Welcome.html'];
  fixed.maySelect = false;
  AddDocument(foldersTree, fixed);
  AddDocument(foldersTree, ['Doc E']);
}
"""


def write_example(folder):
    with open(os.path.join(folder, 'Example.html'), 'w', encoding='utf-8') as page:
        page.write(EXAMPLE_PAGE)
    with open(os.path.join(folder, 'example_data.js'), 'w', encoding='utf-8') as data:
        data.write(EXAMPLE_DATA)


def scenario_layers(checks, site, folder, output):
    write_example(folder)
    with Server(folder) as server, Browser(UA_NETSCAPE4, [LAYERS]) as browser:
        browser.open(server.base + 'Example.html?tree=layers')
        top = lambda n: browser.evaluate('indexOfEntries[%d].navObj.top' % n)
        shown = lambda n: browser.evaluate('indexOfEntries[%d].navObj.visibility' % n)
        checks.equal(browser.evaluate('[navigator.family, browserVersion, supportsDeferral]'), ['nn4', 2, 0],
                     'layers chosen for a Netscape 4 text')
        # drawn at 20, 42, 64, 86, 108; the hiding leaves R, A, A1, A2 and moves B up by 44; R opens
        checks.equal([top(n) for n in range(5)], [20, 42, 64, 86, 64], 'tops after start-up')
        checks.equal([shown(n) for n in range(5)], ['show', 'show', 'hidden', 'hidden', 'show'], 'shown after start-up')
        checks.equal(browser.evaluate("document.querySelectorAll('layer:not([id])').length"), 1,
                     'the extra layer for the scroll area')
        checks.equal(browser.evaluate("document.querySelector('layer:not([id])').getAttribute('top')"), '108',
                     'at the top of the last node')
        browser.click('nodeIcon1', '')
        checks.equal([top(n) for n in range(5)], [20, 42, 64, 86, 108], 'opening A moves B down by 44')
        checks.equal([shown(n) for n in range(5)], ['show'] * 5, 'A1 and A2 shown')
        checks.equal(image_ending_top(browser, 'nodeIcon1'), 'Explorer_Node_Minus1.png', 'node image follows in layers')
        browser.click('nodeIcon1', '')
        checks.equal([top(n) for n in range(5)], [20, 42, 64, 86, 64], 'closing A moves B back')
        browser.click('itemTextLink4', '')
        checks.equal(browser.evaluate('lastClicked.id'), 4, 'a highlight in layers sets the node')
        checks.equal(browser.evaluate("document.getElementById('itemTextLink4').style.color"), '',
                     'layers change no colour')
        # the result of the hiding itself
        checks.equal(browser.evaluate('(function () { indexOfEntries.forEach(function (n) { n.navObj.visibility = "show"; });'
                                      ' return hideWholeTree(foldersTree, false, 0); })()'), 88, 'height below the root')
        checks.equal(browser.evaluate('hideWholeTree(indexOfEntries[4], false, 0)'), 0, 'a folder without children')
        check_no_errors(checks, browser, 'layers')


def image_ending_top(browser, image_id):
    return browser.evaluate("document.getElementById('%s').src" % image_id, '').rsplit('/', 1)[-1]


def scenario_file(checks, site, folder, output):
    with Browser() as browser:
        browser.open('file://' + os.path.join(folder, 'Index.html'))
        sales = entry(site, 'Ventas')
        mapping = entry(site, 'Mapa <i>no</i>')
        checks.equal(displayed(browser, 0), 'block', 'file: the tree is drawn')
        browser.click('nodeIcon%d' % sales)
        checks.equal(displayed(browser, mapping), 'block', 'file: the group opens')
        browser.click('itemTextLink%d' % mapping)
        browser.pump(0.5)
        checks.check(browser.frame_url('FRAME_PROCESS').endswith('/VIMO_Data/' + node_by_entry(site, mapping)['page']),
                     'file: the model page opens', browser.frame_url('FRAME_PROCESS'))
        check_pictures_loaded(checks, browser, 'file')
        check_no_errors(checks, browser, 'file')


# ---- the engine's own cases: nodes, the browser table, building functions, highlighting ----

USER_AGENTS = [
    # user agent, application version, platform -> family, org, version, OS
    ('mozilla/5.0 applewebkit/537.36 (khtml, like gecko) chrome/120.0 safari/537.36', '5.0 x', 'Win32',
     'safari', 'safari', 537.36, 'win'),
    ('opera/9.80 (compatible; msie 6.0)', '9.80', 'MacIntel', 'opera', 'opera', 9.8, 'mac'),
    ('mozilla/4.0 (compatible; msie 3.02; windows 95)', '4.0 (compatible; MSIE 3.02)', 'Linux x86_64',
     'ie3', 'microsoft', 3.02, 'nix'),
    ('mozilla/4.0 (compatible; msie 6.0; windows nt 5.1)', '4.0', 'SunOS', 'ie4', 'microsoft', 6, 'nix'),
    ('mozilla/5.0 (x11; rv:11.0) gecko/20100101', '5.0', 'FreeBSD', 'gecko', 'mozilla', 11, ''),
    ('mozilla/5.0 (x11; rv:1.9.2) gecko/20100101 netscape/9', '5.0', 'darwin', 'gecko', 'netscape', 1.0902, 'win'),
    ('mozilla/4.7 [en] (x11; u; linux)', '4.7 [en]', 'Linux', 'nn4', 'netscape', 4.7, 'nix'),
    ('mozilla/3.01 (x11; i)', '3.01 (X11)', 'Linux', 'nn3', 'netscape', 3.01, 'nix'),
    ('aol 9.0 client', '7.5 z', 'Win32', 'aol', 'aol', 9, 'win'),
    ('hotjava/3.0', '3.0 hot', 'SunOS', 'hotjava', 'sun', 3, 'nix'),
    ('some robot', '2.5 x', 'Win32', '', '', 2.5, 'win'),
    ('at the end safari', '5.0', 'Win32', 'safari', 'safari', 0, 'win'),
]


def scenario_engine(checks, site, folder, output):
    write_example(folder)
    with Server(folder) as server, Browser() as browser:
        # the worked example of the node numbering
        browser.open(server.base + 'Example.html?tree=worked')
        rows = browser.evaluate("indexOfEntries.map(function (n) { return [n.desc, n.id, n.level, n.leftSideCoded,"
                                " n.isLastNode, n.subEntries()]; })", '')
        checks.equal(rows, [['R', 0, 0, '', True, 6], ['A', 1, 1, '', 0, 3], ['A1', 2, 2, '1', 0, 0],
                            ['A2', 3, 2, '1', 1, 1], ['A2x', 4, 3, '10', 1, 0], ['B', 5, 1, '', 1, 1],
                            ['B1', 6, 2, '0', 1, 0]], 'entry numbers, levels, codes and counts')
        checks.equal(browser.evaluate('nEntries', ''), 7, 'seven entries')
        # the code "10" draws a line column and an empty column
        cells = browser.evaluate("Array.prototype.map.call(document.querySelectorAll('#folder4 td'), function (c) {"
                                 " var i = c.querySelector('img'); return i ? i.src.split('/').pop() : ''; }).slice(0, 3)", '')
        checks.equal(cells, ['Explorer_Line_Vertical.png', 'Explorer_Temp_Empty.png', 'Explorer_Line_Edge2.png'],
                     'ancestor columns of A2x')
        checks.equal(browser.evaluate("[findObj('3').desc, findObj(3).desc, findObj(7), findObj(99), findObj('x')]", ''),
                     ['A2', 'A2', None, None, None], 'nodes found by entry number')
        checks.equal(browser.evaluate("[isLinked(null), isLinked(''), isLinked('a/undefined.html'),"
                                      " isLinked('javascript:parent.op()'), isLinked('Welcome.html')]", ''),
                     [False, False, False, False, True], 'linked addresses')
        checks.equal(browser.evaluate('arImageSrc', ''),
                     ['Explorer_Line_Vertical.png', 'Explorer_Node_Minus2.png', 'Explorer_Node_Minus1.png',
                      'Explorer_Node_Plus2.png', 'Explorer_Node_Plus1.png', 'Explorer_Temp_Empty.png',
                      'Explorer_Line_Edge2.png', 'Explorer_Line_Edge1.png', 'Project_Close.png', 'Project_Open.png',
                      'Explorer_Temp_Dummy.png'], 'eleven preloaded pictures')

        # link clicks on two childless folders: the first closes; the same one twice stays
        browser.click('nodeIcon1', '')
        browser.click('itemTextLink2', '')
        browser.click('nodeIcon5', '')
        browser.click('itemTextLink6', '')
        checks.equal(browser.evaluate('[indexOfEntries[2].isOpen, indexOfEntries[6].isOpen, lastOpenedFolder]', ''),
                     [False, True, '6'], 'the second childless folder closes the first')
        browser.click('itemTextLink6', '')
        checks.equal(browser.evaluate('[indexOfEntries[6].isOpen, lastOpenedFolder]', ''), [True, '6'],
                     'the same folder twice stays open and recorded')
        # highlighting A then B gives A back its colours; A twice keeps its own to restore
        checks.equal(browser.evaluate("(function () { var a = document.getElementById('itemTextLink1');"
                                      " a.style.color = 'red'; highlightObjLink(indexOfEntries[1]);"
                                      " highlightObjLink(indexOfEntries[1]); var once = [a.style.color, lastClickedColor];"
                                      " highlightObjLink(indexOfEntries[5]); return once.concat([a.style.color,"
                                      " document.getElementById('itemTextLink5').style.color]); })()", ''),
                     ['white', 'red', 'red', 'white'], 'highlight and restore')
        checks.equal(browser.evaluate("(function () { indexOfEntries[2].maySelect = false; var before = lastClicked;"
                                      " highlightObjLink(indexOfEntries[2]); return lastClicked === before; })()", ''),
                     True, 'an unselectable node is never highlighted')
        # the ancestors of a deep node open from the outermost down
        checks.equal(browser.evaluate("(function () { var order = []; var toggle = clickOnNodeObj;"
                                      " clickOnNode('1'); clickOnNodeObj = function (f) { order.push(f.desc); toggle(f); };"
                                      " indexOfEntries[4].forceOpeningOfAncestorFolders(); clickOnNodeObj = toggle;"
                                      " return order; })()", ''), ['A', 'A2'], 'ancestors opened outermost first')
        # a childless folder's node image toggles it and stays the line end
        browser.click('nodeIcon6', '')
        checks.equal([browser.evaluate('indexOfEntries[6].isOpen', ''), image_ending_top(browser, 'nodeIcon6')],
                     [False, 'Explorer_Line_Edge2.png'], 'a childless folder toggled by its node image')
        # the rows: the root without a connector, the last child's connector without the line
        checks.equal(browser.evaluate("[document.getElementById('nodeIcon0'),"
                                      " document.querySelector('#folder1 td').getAttribute('background'),"
                                      " document.querySelector('#folder5 td').getAttribute('background'),"
                                      " document.querySelector('#folder1 td[nowrap]') != null]", ''),
                     [None, './VIMO_Images/Explorer_Line_Vertical.png', None, True], 'connector cells')
        browser.open(server.base + 'Example.html?tree=worked&HIGHLIGHT=0')
        browser.click('itemTextLink5', '')
        checks.equal(browser.evaluate("[lastClicked, document.getElementById('itemTextLink5').style.color]", ''),
                     [None, ''], 'no highlight without HIGHLIGHT')

        # the building functions
        checks.equal(browser.evaluate(
            "(function () { var g1 = AddGroup(GetFolder('p', ''), GetFolder('g', ''), false);"
            " var g2 = AddGroup(g1, GetFolder('h', ''), true); var m1 = AddModel(21, g2, GetFolder('m', ''), true);"
            " var m2 = AddModel(21, m1, GetFolder('n', ''), 0); var f = AddFolder(m2, GetFolder('f', ''));"
            " var end = function (s) { return s.split('/').pop(); };"
            " return [end(g1.iconSrc), end(g1.iconSrcClosed), end(g2.iconSrc), end(m1.iconSrc), end(m1.iconSrcClosed),"
            " end(m2.iconSrc), end(f.iconSrc), end(f.iconSrcClosed), m2.parentObj === m1]; })()", ''),
            ['Group_Close.png', 'Group_Close.png', 'Group_Open.png', 'Model_21_Open.png', 'Model_21_Close.png',
             'Model_21_Close.png', 'Project_Open.png', 'Project_Close.png', True], 'group and model icons')
        links = browser.evaluate(
            "['R', 'Bh', 'Ts', 'Sf', 'Pm', 'r', 'X', 'RH', 'Rhx'].map(function (flags) {"
            " var n = GetLink(flags, 'd', 'site/page'); return [n.target, n.link]; })", '')
        checks.equal(links, [['FRAME_PROCESS', 'site/page'], ['_blank', 'http://site/page'], ['_top', 'https://site/page'],
                             ['_self', 'ftp://site/page'], ['_parent', 'mailto:site/page'], ['', 'site/page'],
                             ['', 'site/page'], ['FRAME_PROCESS', 'site/page'], ['FRAME_PROCESS', 'http://site/page']],
                     'link flags')
        checks.equal(browser.evaluate("(function () { var before = newItem; var made = [GetLink(0, 'a', 'b'),"
                                      " GetLink('12', 'a', 'b'), GetLink('', 'a', 'b')]; return [made, newItem === before]; })()",
                                      ''), [[None, None, None], True], 'old-style flags refused')
        checks.equal(len(browser.dialogs), 3, 'three alerts for the refused flags')
        checks.equal(browser.dialogs[:1],
                     ['Change your System configuration file to use the new style of target argument in GetLink'],
                     'the alert text')
        browser.dialogs = []

        checks.equal(browser.evaluate(
            "(function () { var f = GetFolder('x', ''); AddFolder(f, GetFolder('y', '')); var list = [GetFolder('z', '')];"
            " f.addChildren(list); list.push(GetFolder('w', '')); var n = GetFolder('q', ''); n.id = 5;"
            " var plain = n.getID(); n.xID = 'ext'; var kept = PATH_ICONS; PATH_ICONS = ''; var bare = GetFolder('b', '');"
            " var before = bare.iconSrc; PATH_ICONS = kept; var item = GetLink('R', 'd', 'one');"
            " setItemLink(item, 'Bh', 'two'); return [f.nChildren, f.children === list, list[0].parentObj === f,"
            " plain, n.getID(), before, bare.iconSrc, item.target, item.link]; })()", ''),
            [1, True, True, 5, 'ext', 'Project_Open.png', 'Project_Open.png', '_blank', 'http://two'],
            'children replaced by the given array, ids, icon addresses fixed when made, links set again')

        # document arrays, texts among children, unselectable documents
        browser.open(server.base + 'Example.html?tree=documents&STARTALLOPEN=1')
        checks.equal(browser.evaluate("indexOfEntries.map(function (n) { return n.desc; })", ''),
                     ['R', 'F', 'Doc A', 'item incorrectly defined', 'Doc C', 'Doc D', 'Doc E'], 'documents numbered')
        checks.equal(browser.evaluate("[indexOfEntries[5].maySelect, indexOfEntries[2].maySelect,"
                                      " indexOfEntries[2].iconSrc.split('/').pop(), indexOfEntries[6].link]", ''),
                     [False, True, 'Explorer_Temp_Dummy.png', 'undefined'], 'document members')
        browser.click('itemTextLink6', '')
        checks.equal(browser.evaluate('lastClicked.desc', ''), 'Doc E', 'a document without a link is highlighted')
        checks.equal(browser.frame_url('FRAME_PROCESS'), 'about:blank', '... and opens nothing')
        checks.equal(browser.evaluate("document.getElementById('itemTextLink1')", ''), None,
                     'a folder without a page has no text link')
        # without icons a spacer, 2 wide in a folder row and 3 in a document row; frames off; wrapping on
        browser.open(server.base + 'Example.html?tree=documents&STARTALLOPEN=1&USEICONS=0&USEFRAMES=0&WRAPTEXT=1')
        checks.equal(browser.evaluate("['folder0', 'item2'].map(function (id) { var i = document.querySelector('#' + id"
                                      " + ' img[src$=\"Explorer_Temp_Empty.png\"]'); return i ? [i.width, i.height] : null; })",
                                      ''), [[2, 2], [3, 2]], 'spacers')
        checks.equal(browser.evaluate("[document.getElementById('itemTextLink0').target,"
                                      " document.querySelectorAll('td[nowrap]').length]", ''), ['_top', 0],
                     'folder links to the whole window, text cells that wrap')
        browser.open(server.base + 'Example.html?tree=documents&STARTALLOPEN=1&USETEXTLINKS=0')
        checks.equal(browser.evaluate("document.querySelectorAll('[id^=itemTextLink]').length", ''), 0,
                     'no text links without USETEXTLINKS')
        checks.equal(browser.evaluate("indexOfEntries.every(function (n) { return !n.setState || n.isOpen; })", ''), True,
                     'STARTALLOPEN opens every folder')

        # the browser-detection table, on a page whose navigator says what each row says
        results = browser.evaluate(
            "(function (rows) { var handler = function () {}; window.onerror = handler; return rows.map(function (row) {"
            " Object.defineProperty(navigator, 'userAgent', {value: row[0], configurable: true});"
            " Object.defineProperty(navigator, 'appVersion', {value: row[1], configurable: true});"
            " Object.defineProperty(navigator, 'platform', {value: row[2], configurable: true});"
            " xbDetectBrowser(); return [navigator.family, navigator.org, Math.round(navigator.version * 10000) / 10000,"
            " navigator.OS, window.onerror === handler]; }); })(%s)" % json.dumps([list(r[:3]) for r in USER_AGENTS]), '')
        for row, result in zip(USER_AGENTS, results):
            checks.equal(result, [row[3], row[4], row[5], row[6], True], 'browser table for %s' % row[0])
        checks.equal(browser.evaluate("(function () {"
                                      " Object.defineProperty(navigator, 'userAgent', {value: 'mozilla/5.0 (x11) gecko/2010', configurable: true});"
                                      " xbDetectBrowser(); return isNaN(navigator.version); })()", ''), True,
                     'a gecko text without a revision has no number')

        # the start-up by family and settings, on pages of their own
        modes = [
            ('opera/6.0', '', [0, 0, True]),
            ('opera/7.0', '', [1, 0, False]),
            ('mozilla/4.0 (compatible; msie 5.5; windows nt)', '', [1, 1, False]),
            ('mozilla/4.0 (compatible; msie 5.5; mac_powerpc)', 'mac', [1, 0, False]),
            (UA_FIREFOX, '', [3, 1, False]),
            (UA_FIREFOX, '&BUILDALL=1', [3, 0, False]),
            (UA_NETSCAPE4, '&USEFRAMES=0', [0, 0, True]),
            ('robot', '', [0, 0, True]),
        ]
        for agent, extra, expected in modes:
            platform = 'MacPPC' if extra == 'mac' else 'Win32'
            settings = '' if extra == 'mac' else extra
            with Browser(agent, ["Object.defineProperty(navigator, 'platform', {value: '%s'});" % platform,
                                 LAYERS]) as probe:
                probe.open(server.base + 'Example.html?tree=worked' + settings)
                state = probe.evaluate("[browserVersion, Number(supportsDeferral),"
                                       " indexOfEntries.every(function (n) { return n.isOpen; })]", '')
                checks.equal(state, expected, 'start-up for %s%s' % (agent, extra))
                check_no_errors(checks, probe, 'start-up for ' + agent)
        check_no_errors(checks, browser, 'engine')


# ---- the state kept in cookies, with PRESERVESTATE set by the page ----

def scenario_cookies(checks, site, folder, output):
    write_example(folder)
    server = Server(folder)
    browser = Browser()
    page = server.base + 'Example.html?tree=cookies&PRESERVESTATE=1'

    def cookie():
        return browser.evaluate('document.cookie', '')

    def clear():
        browser.evaluate("document.cookie.split('; ').forEach(function (c) { if (c) document.cookie ="
                         " c.split('=')[0] + '=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT'; }); ''", '')

    def open_ids():
        return browser.evaluate("indexOfEntries.filter(function (n) { return n.isOpen && n.id > 0; })"
                                ".map(function (n) { return n.id; })", '')

    try:
        # without PRESERVESTATE nothing is read or written
        browser.open(server.base + 'Example.html?tree=cookies')
        browser.click('nodeIcon3', '')
        browser.click('itemTextLink1', '')
        checks.equal(cookie(), '', 'no cookie without PRESERVESTATE')

        browser.open(page)
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '', 'the first load makes the empty list')
        clear()
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), None, 'no cookie reads as null')
        browser.click('nodeIcon3', '')
        browser.click('nodeIcon12', '')
        checks.equal(cookie(), 'clickedFolder=3%5E12%5E', 'opening 3 then 12, stored escaped')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '3^12^', 'read back')
        browser.click('nodeIcon3', '')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '', 'closing 3 with 12 inside it empties the list')
        browser.evaluate('SetCookie("clickedFolder", "11^5^1^"); clickOnNode("1"); ""', '')
        checks.equal(browser.evaluate('indexOfEntries[1].isOpen', ''), True, 'folder 1 opened')
        browser.evaluate('SetCookie("clickedFolder", "11^5^1^"); ""', '')
        browser.click('nodeIcon1', '')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '11^5^', 'closing 1 keeps 11 and 5 whole')
        browser.evaluate('clickOnNodeObj(foldersTree); clickOnNodeObj(foldersTree); ""', '')
        browser.click('nodeIcon15', '')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '11^5^15^', 'the root is never listed')

        # a reload re-opens what the list names: 99 is gone, 14 is a document, 5 twice ends closed
        browser.evaluate('SetCookie("clickedFolder", "3^99^14^12^5^5^14^"); ""', '')
        browser.dialogs = []
        browser.open(page)
        checks.equal(open_ids(), [3, 12], 'folders re-opened after a reload')
        checks.equal(browser.dialogs, ['Internal id is not pointing to a folder anymore.\n'
                                       'Consider giving an ID to the tree and external IDs to the individual nodes.'] * 2,
                     'one alert for each document entry')
        browser.dialogs = []
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '3^12^', 'the list afterwards')

        # a stored highlight inside closed folders opens them and is highlighted; one that names nothing is emptied
        clear()
        browser.evaluate('SetCookie("clickedFolder", ""); SetCookie("highlightedTreeviewLink", "13"); ""', '')
        browser.open(page)
        checks.equal(open_ids(), [3, 12], 'ancestors of the highlight opened')
        checks.equal(browser.evaluate("[lastClicked.id, document.getElementById('itemTextLink13').style.color]", ''),
                     [13, 'white'], 'the stored highlight')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '3^12^', 'and listed')
        browser.evaluate('SetCookie("highlightedTreeviewLink", "77"); ""', '')
        browser.open(page)
        checks.equal(browser.evaluate('[GetCookie("highlightedTreeviewLink"), lastClicked]', ''), ['', None],
                     'a highlight that names nothing is emptied')

        # STARTALLOPEN: a first load lists every folder; a later load starts closed and re-opens the list
        clear()
        browser.open(page + '&STARTALLOPEN=1')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''),
                     '1^2^3^4^5^6^7^8^9^10^11^12^13^15^', 'every folder listed')
        browser.evaluate('SetCookie("clickedFolder", "1^"); ""', '')
        browser.open(page + '&STARTALLOPEN=1')
        checks.equal(open_ids(), [1], 'the stored list wins over opening all')

        # the older name; the tree id in the names; other cookies around the wanted one
        clear()
        browser.open(server.base + 'Example.html?tree=cookies&PERSERVESTATE=1&treeID=1')
        browser.click('nodeIcon1', '')
        checks.equal(browser.evaluate('[PRESERVESTATE, GetCookie("clickedFolder")]', ''), [1, '1^'], 'PERSERVESTATE')
        checks.check('clickedFolderFrameset=1%5E' in cookie(), 'the tree id brands the name', cookie())
        clear()
        browser.evaluate("document.cookie = 'xclickedFolderFrameset=9%5E; path=/'; document.cookie = 'a=b; path=/'; ''", '')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), None, 'a name that only ends alike')
        browser.evaluate("document.cookie = 'clickedFolderFrameset=4%5E; path=/'; document.cookie = 'z=y; path=/'; ''", '')
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '4^', 'found between other cookies')
        check_no_errors(checks, browser, 'cookies')
    finally:
        browser.close()
        server.close()
    # a browser without dynamic drawing re-opens nothing but still stores the highlight
    server = Server(folder)
    browser = Browser(UA_UNKNOWN)
    page = server.base + 'Example.html?tree=cookies&PRESERVESTATE=1'
    try:
        browser.open(page)
        browser.evaluate('SetCookie("clickedFolder", "3^"); ""', '')
        browser.open(page)
        checks.equal(browser.evaluate('GetCookie("clickedFolder")', ''), '3^', 'mode 0 leaves the list')
        checks.equal(browser.evaluate('indexOfEntries.every(function (n) { return !n.setState || n.isOpen; })', ''), True,
                     'mode 0 has every folder open')
        browser.click('itemTextLink14', '')
        checks.equal(browser.evaluate('GetCookie("highlightedTreeviewLink")', ''), '14', 'mode 0 stores the highlight')
        check_no_errors(checks, browser, 'cookies in mode 0')
    finally:
        browser.close()
        server.close()


# ---- the login and the feedback mail scripts ----

LOGIN_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Login</title>
<script src="VIMO_Data/%s"></script></head>
<body><form id="login" onsubmit="jsValidateLogin(event)">
<input id="username" autocomplete="off"><input id="password" type="password"><button id="enter" type="submit">Entrar</button>
</form></body></html>
"""


def scenario_login(checks, site, folder, output):
    for name, script in (('Login1.html', '@Explorer_Login.js'), ('Login2.html', '@Explorer_Login_Second.js')):
        with open(os.path.join(folder, name), 'w', encoding='utf-8') as page:
            page.write(LOGIN_PAGE % script)
    server = Server(folder)
    user, password = site['user'], site['password']

    def attempt(browser, page, entered_user, entered_password):
        browser.open(server.base + page)
        browser.evaluate('window.stayed = 1', '')
        browser.click('username', '')
        browser.type_text(entered_user)
        browser.click('password', '')
        browser.type_text(entered_password)
        browser.click('enter', '')
        browser.pump(0.8)
        return browser.evaluate("[window.stayed,"
                                " document.querySelectorAll('div.Explorer > iframe[name=FRAME_EXPLORER]').length,"
                                " document.querySelectorAll('div.Process > iframe[name=FRAME_PROCESS]').length,"
                                " (document.querySelector('iframe[name=FRAME_PROCESS]') || {}).src || '']", '')

    browser = Browser()
    try:
        # a page before, so that the window is not one a script may close
        browser.open(server.base + 'Welcome.html')
        for page in ('Login1.html', 'Login2.html'):
            state = attempt(browser, page, user.upper(), password.swapcase())
            checks.equal(state[:3], [1, 1, 1], page + ': the right entry in another case builds both frames')
            checks.check(state[3].endswith('/Welcome.html'), page + ': the content frame shows the welcome page')
            checks.equal(browser.dialogs, [], page + ': no alert')
        state = attempt(browser, 'Login1.html', user, password + 'x')
        checks.equal(state[:3], [1, 0, 0], 'a wrong password builds nothing and reloads nothing')
        checks.equal(browser.dialogs, ['Acceso denegado: Compruebe sus credenciales'], 'a wrong password alerts')
        browser.dialogs = []
        state = attempt(browser, 'Login1.html', 'otra', password)
        checks.equal(state[:3], [1, 0, 0], 'a wrong user builds nothing')
        browser.dialogs = []
        # the lower case of this program is the browser's
        for text, lowered in site['lower']:
            checks.equal(browser.evaluate('%s.toLowerCase()' % json.dumps(text), ''), lowered, 'lower case of %r' % text)
        check_no_errors(checks, browser, 'login')
    finally:
        browser.close()
    # without the browser's digest an entry counts as wrong
    browser = Browser(None, ["Object.defineProperty(window.crypto, 'subtle', {get: function () { return undefined; }});"])
    try:
        browser.open(server.base + 'Welcome.html')
        state = attempt(browser, 'Login1.html', user, password)
        checks.equal(state[:3], [1, 0, 0], 'no digest, no frames')
        checks.equal(browser.dialogs, ['Acceso denegado: Compruebe sus credenciales'], 'no digest alerts')
    finally:
        browser.close()
        server.close()


MAIL_BODY_START = ('Prezada Equipe de Processos:\n\n'
                   'Gostaria de comunicar minhas observa\u00e7\u00f5es sobre o seguinte modelo:\n'
                   '  # Nome do modelo: %s.\n'
                   '  # Tipo de modelo   : %s.\n\n'
                   'Para acessar o modelo utilizei o seguinte caminho no Process Explorer:\n')
MAIL_BODY_END = ('\n'
                 'Minhas observa\u00e7\u00f5es sobre o modelo s\u00e3o as seguintes:\n'
                 + ''.join('  %d. [Observa\u00e7\u00e3o do usu\u00e1rio].\n' % n for n in range(1, 6))
                 + '\n'
                 'Agrade\u00e7o antecipadamente a aten\u00e7\u00e3o dispensada a esta comunica\u00e7\u00e3o\n'
                 'e aguardo coment\u00e1rios e feedback referentes \u00e0s minhas observa\u00e7\u00f5es.\n'
                 '\nAtenciosamente,\n\n[Nome do usu\u00e1rio]')
MAIL_SUBJECT = 'Observa\u00e7\u00f5es sobre website de processos'


def scenario_mail(checks, site, folder, output):
    with open(os.path.join(folder, 'Mail.html'), 'w', encoding='utf-8') as page:
        page.write('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Mail</title></head><body></body></html>')
    server = Server(folder)
    browser = Browser()

    def send(variant, arguments):
        # the script runs against a stand-in window that keeps the address it is sent to
        return browser.evaluate(
            "fetch('VIMO_Data/@Explorer_Email_%s.js').then(function (r) { return r.text(); }).then(function (text) {"
            " var window = {location: {href: ''}};"
            " var entry = new Function('window', text + '\\nreturn jsEmail_SendFeedback_Model;')(window);"
            " entry.apply(null, %s); return window.location.href; })" % (variant, json.dumps(arguments)), '')

    def parts(address):
        head, _, query = address.partition('?')
        fields = [field.partition('=') for field in query.split('&')]
        return head, [(key, urllib.parse.unquote(value)) for key, _, value in fields]

    try:
        browser.open(server.base + 'Mail.html')
        name = 'Ventas & Compras #1 + 50% ?'
        levels = ['Nivel uno', '', 'Nivel tres', '', '', '', '', '', 'Nueve']
        address = send('Full', [name, 'Cadena de valor', 'Grupo & Co'] + levels)
        head, fields = parts(address)
        checks.equal(head, 'mailto:procesos@acme.test;jefe@acme.test', 'recipients')
        checks.equal([key for key, _ in fields], ['subject', 'cc', 'body'], 'subject, copy, body in order')
        values = dict(fields)
        checks.equal(values.get('subject'), MAIL_SUBJECT, 'subject')
        checks.equal(values.get('cc'), 'copia@acme.test', 'copy recipients')
        path = ('  + N\u00edvel 1: Grupo & Co.\n  + N\u00edvel 2: Nivel uno.\n  + N\u00edvel 4: Nivel tres.\n'
                '  + N\u00edvel 10: Nueve.\n')
        checks.equal(values.get('body'), MAIL_BODY_START % (name, 'Cadena de valor') + path + MAIL_BODY_END,
                     'the body whole, "&", "#", "+" and "%" included')
        _, fields = parts(send('Full', ['M', 'T', ''] + [''] * 9))
        checks.equal(dict(fields).get('body'), MAIL_BODY_START % ('M', 'T') + MAIL_BODY_END,
                     'no group and no levels: the path introduction and the empty line')
        checks.equal(send('NoTo', ['M', 'T', 'G'] + [''] * 9), '', 'no recipients: nothing sent')
        checks.equal([key for key, _ in parts(send('Cc3', ['M', 'T', 'G'] + [''] * 9))[1]], ['subject', 'body'],
                     'a copy list of 3 characters left out')
        checks.equal(dict(parts(send('Cc4', ['M', 'T', 'G'] + [''] * 9))[1]).get('cc'), 'ab@c',
                     'a copy list of 4 characters appended')
        checks.equal(send('Quote', ['M', 'T', 'G'] + [''] * 9), '', 'a recipient list with a quote sends nothing')
        check_no_errors(checks, browser, 'mail')
    finally:
        browser.close()
        server.close()


def main():
    scenario, folder, output = sys.argv[1], sys.argv[2], sys.argv[3]
    site = load_site(folder)
    checks = Checks()
    try:
        globals()['scenario_' + scenario](checks, site, folder, output)
    except Exception as error:
        import traceback
        checks.failed.append('FAIL: the scenario stopped: %s\n%s' % (error, traceback.format_exc()))
    return checks.report()


if __name__ == '__main__':
    sys.exit(main())
