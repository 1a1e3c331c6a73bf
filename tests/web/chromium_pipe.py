#!/usr/bin/python3
"""Headless Chromium driven over its debugging pipe, and a loopback server for a site folder.

What the browser tests of the published site share: one browser with one page, its frames,
script evaluation in any frame, real mouse and key input events, the errors and dialogs the page
reports, screenshots; and python3's http.server serving the site on a free loopback port.
"""

import base64
import fcntl
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = '/usr/bin/chromium-headless-shell'


class Browser:
    """One headless browser with one page, driven over --remote-debugging-pipe."""

    def __init__(self, user_agent=None, scripts=(), binary=CHROMIUM, size=(1200, 900), log_errors=True, arguments=()):
        self.profile = tempfile.mkdtemp(prefix='vimo-chromium-')
        self.log_errors = log_errors
        args = [binary, '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
                '--user-data-dir=' + self.profile, '--window-size=%d,%d' % size, '--hide-scrollbars']
        if os.geteuid() == 0:
            args.append('--no-sandbox')
        if user_agent:
            args.append('--user-agent=' + user_agent)
        args.extend(arguments)
        args.append('about:blank')
        to_browser_read, to_browser_write = os.pipe()
        from_browser_read, from_browser_write = os.pipe()

        def child():
            # The browser reads commands on descriptor 3 and answers on descriptor 4.
            commands = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            answers = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(args, preexec_fn=child, close_fds=False, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.commands = to_browser_write
        self.answers = from_browser_read
        self.buffer = b''
        self.last_id = 0
        self.replies = {}
        self.session = None
        self.errors = []
        self.dialogs = []
        self.contexts = {}
        self.loaded = 0
        target = [t for t in self.call('Target.getTargets')['targetInfos'] if t['type'] == 'page'][0]
        self.session = self.call('Target.attachToTarget', {'targetId': target['targetId'], 'flatten': True})['sessionId']
        for domain in ('Page.enable', 'Runtime.enable', 'Log.enable'):
            self.call(domain)
        for script in scripts:
            self.call('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        try:
            os.close(self.commands)
            self.process.wait(timeout=20)
        except Exception:
            self.process.kill()
            self.process.wait()
        os.close(self.answers)
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- protocol ----
    def _send(self, message):
        data = json.dumps(message).encode() + b'\0'
        while data:
            written = os.write(self.commands, data)
            data = data[written:]

    def _read(self, timeout):
        while b'\0' not in self.buffer:
            ready, _, _ = select.select([self.answers], [], [], timeout)
            if not ready:
                raise TimeoutError('the browser did not answer')
            chunk = os.read(self.answers, 1 << 20)
            if not chunk:
                raise EOFError('the browser ended')
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(raw)

    def _event(self, message):
        method = message.get('method', '')
        params = message.get('params', {})
        if method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.errors.append('script error: %s %s' % (details.get('text'), details.get('exception', {}).get('description', '')))
        elif method == 'Runtime.consoleAPICalled' and params.get('type') == 'error':
            self.errors.append('console error: %s' % [a.get('value') for a in params.get('args', [])])
        elif method == 'Log.entryAdded' and self.log_errors and params['entry'].get('level') == 'error':
            self.errors.append('log error: %s %s' % (params['entry'].get('text'), params['entry'].get('url', '')))
        elif method == 'Page.javascriptDialogOpening':
            self.dialogs.append(params['message'])
            self._send({'id': self._next_id(), 'method': 'Page.handleJavaScriptDialog', 'params': {'accept': True},
                        'sessionId': self.session})
        elif method == 'Runtime.executionContextCreated':
            context = params['context']
            aux = context.get('auxData', {})
            if aux.get('isDefault'):
                self.contexts[aux.get('frameId')] = context['id']
        elif method == 'Runtime.executionContextDestroyed':
            for frame, context in list(self.contexts.items()):
                if context == params.get('executionContextId'):
                    del self.contexts[frame]
        elif method == 'Page.loadEventFired':
            self.loaded += 1

    def _next_id(self):
        self.last_id += 1
        return self.last_id

    def call(self, method, params=None, timeout=60):
        number = self._next_id()
        message = {'id': number, 'method': method, 'params': params or {}}
        if self.session:
            message['sessionId'] = self.session
        self._send(message)
        deadline = time.time() + timeout
        while number not in self.replies:
            message = self._read(max(0.1, deadline - time.time()))
            if 'id' in message:
                self.replies[message['id']] = message
            else:
                self._event(message)
        reply = self.replies.pop(number)
        if 'error' in reply:
            raise RuntimeError('%s: %s' % (method, reply['error']))
        return reply.get('result', {})

    def pump(self, seconds):
        """Lets the page work for a while, handling what it reports."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                message = self._read(max(0.01, deadline - time.time()))
            except TimeoutError:
                return
            if 'id' in message:
                self.replies[message['id']] = message
            else:
                self._event(message)

    # ---- pages and frames ----
    def open(self, url, settle=0.3):
        before = self.loaded
        self.call('Page.navigate', {'url': url})
        self.wait_loaded(before, settle)

    def wait_loaded(self, before, settle=0.3):
        """Until a page has loaded since the count was before, then a while for it to settle."""
        deadline = time.time() + 60
        while self.loaded == before and time.time() < deadline:
            self.pump(0.1)
        self.pump(settle)

    def frames(self):
        """Frame name (the top frame as '') to its id."""
        found = {}

        def walk(tree):
            frame = tree['frame']
            found[frame.get('name', '')] = frame['id']
            found.setdefault('#url:' + frame['id'], frame.get('url', '') + frame.get('urlFragment', ''))
            for child in tree.get('childFrames', []):
                walk(child)

        walk(self.call('Page.getFrameTree')['frameTree'])
        return found

    def frame_url(self, name):
        frames = self.frames()
        return frames.get('#url:' + frames.get(name, ''), '')

    def evaluate(self, expression, frame=''):
        params = {'expression': expression, 'returnByValue': True, 'awaitPromise': True}
        if frame is not None:
            frame_id = self.frames()[frame]
            deadline = time.time() + 20
            while frame_id not in self.contexts and time.time() < deadline:
                self.pump(0.05)
            params['contextId'] = self.contexts[frame_id]
        result = self.call('Runtime.evaluate', params)
        if 'exceptionDetails' in result:
            raise RuntimeError('evaluation failed: %s\n%s' % (result['exceptionDetails'], expression))
        return result['result'].get('value')

    def frame_offset(self, frame):
        if frame == '':
            return 0, 0
        return self.evaluate("(function () { var f = document.querySelector('iframe[name=%s]');"
                             " var r = f.getBoundingClientRect(); return [r.left + f.clientLeft, r.top + f.clientTop]; })()"
                             % frame, '')

    def click(self, element_id, frame='FRAME_EXPLORER'):
        """A left click at the middle of the element, as a mouse would make it."""
        box = self.evaluate("(function () { var e = document.getElementById(%s); if (!e) return null;"
                            " e.scrollIntoView({block: 'center'}); var r = e.getBoundingClientRect();"
                            " if (r.width == 0 || r.height == 0) return null;"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(element_id), frame)
        if box is None:
            raise RuntimeError('nothing to click at ' + element_id)
        left, top = self.frame_offset(frame)
        x, y = left + box[0], top + box[1]
        self.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})
        self.call('Input.dispatchMouseEvent', {'type': 'mousePressed', 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})
        self.call('Input.dispatchMouseEvent', {'type': 'mouseReleased', 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})
        self.pump(0.4)

    def type_text(self, text):
        for character in text:
            self.call('Input.dispatchKeyEvent', {'type': 'keyDown', 'text': character, 'unmodifiedText': character})
            self.call('Input.dispatchKeyEvent', {'type': 'keyUp'})

    def screenshot(self, file_name):
        data = self.call('Page.captureScreenshot', {'format': 'png'})['data']
        with open(file_name, 'wb') as out:
            out.write(base64.b64decode(data))


class Server:
    """python3's http.server on a free loopback port, serving the site folder."""

    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                         '--directory', folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        line = self.process.stdout.readline()
        self.port = int(re.search(r'port (\d+)', line).group(1))
        self.base = 'http://127.0.0.1:%d/' % self.port

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        self.process.terminate()
        self.process.wait()
