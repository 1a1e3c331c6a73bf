#!/usr/bin/python3
"""Reads a published web site as a visitor's browser would find it.

site_walk.py SITE_FOLDER

Every page (.html, .HTML) is parsed by html5lib in strict mode; every relative href and src of
every page is resolved against the page's folder (backslashes read as slashes, as browsers do),
and so is every page a button's onclick goes to (window.location.href='...') and every page the
explorer tree's data script "Explorer.js" names. Empty references lead nowhere and are no file. Prints one JSON object:
"pages" (how many were read), "errors" (page: parse error) and "missing" (page: relative
reference -> the file that is not there).
"""

import json
import os
import re
import sys
import urllib.parse

import html5lib

SCHEME = re.compile(r'^[A-Za-z][A-Za-z0-9+.-]*:')
TREE_LINK = re.compile(r"PATH_LINKS\+'([^']*)'")
TREE_FOLDER = re.compile(r"PATH_LINKS\s*=\s*'([^']*)'")
GO_TO = re.compile(r"window\.location\.href\s*=\s*'([^']*)'")


def relative_target(page_folder, value):
    """The file a relative reference leads to, or None for anything else."""
    value = value.strip()
    if not value or value.startswith('#') or SCHEME.match(value) or value.startswith('//'):
        return None
    value = value.replace('\\', '/').split('#', 1)[0].split('?', 1)[0]
    if not value:
        return None
    return os.path.normpath(os.path.join(page_folder, urllib.parse.unquote(value)))


def main():
    site = os.path.abspath(sys.argv[1])
    found = {'pages': 0, 'errors': {}, 'missing': []}
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            if not name.lower().endswith('.html'):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, site)
            with open(path, 'rb') as source:
                data = source.read()
            found['pages'] += 1
            try:
                document = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
            except Exception as error:
                found['errors'][shown] = repr(error)
                continue
            for element in document.iter():
                values = [element.get(attribute) for attribute in ('href', 'src')]
                values += GO_TO.findall(element.get('onclick') or '')
                for value in values:
                    if value is None:
                        continue
                    target = relative_target(folder, value)
                    if target is not None and not os.path.isfile(target):
                        found['missing'].append('%s: %s -> %s' % (shown, value, os.path.relpath(target, site)))
    tree = os.path.join(site, 'Explorer.js')
    if os.path.isfile(tree):
        with open(tree, 'rb') as source:
            text = source.read().decode('utf-8', 'replace')
        base = TREE_FOLDER.search(text)
        links = os.path.join(site, base.group(1)) if base else site
        for page in TREE_LINK.findall(text):
            target = os.path.normpath(os.path.join(links, page))
            if not os.path.isfile(target):
                found['missing'].append('Explorer.js: %s -> %s' % (page, os.path.relpath(target, site)))
    json.dump(found, sys.stdout)


if __name__ == '__main__':
    main()
