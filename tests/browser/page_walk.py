#!/usr/bin/python3
"""A person's walk through the office page in headless Chromium, with the keyboard alone.

Starts `pyrelkin serve` on a free port over a copy of the sample office, types the sample
buyer, a CONV and a CHFA run and a closing estimate, and checks what the page shows against
the subcommands' own output for the buyer file the page downloads: the figures, a refused
value, a reload, the printed copies read back from Chromium's PDF, both layouts, the
accessibility tree, a buyer file opened (refused and accepted), and "new buyer".

Exit status 77 (ctest's skip) when Chromium, its driver or Selenium is missing.
"""
import argparse
import base64
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.print_page_options import PrintOptions
except ImportError:
    print('SKIP: python3-selenium is not installed (apt-get install python3-selenium)')
    sys.exit(77)

for needed in (CHROMIUM, CHROMEDRIVER):
    if not os.access(needed, os.X_OK):
        print(f'SKIP: {needed} is missing (apt-get install chromium chromium-driver)')
        sys.exit(77)
if not shutil.which('pdftotext'):
    print('SKIP: pdftotext is missing (apt-get install poppler-utils)')
    sys.exit(77)

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print(f'FAIL: {what}', flush=True)
    return condition


def wait_for(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = condition()
        except Exception:  # the page may be between states
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f'timed out waiting for {what}')


class Server:
    """`pyrelkin serve` on a free port; its address is read from what it says on stderr."""

    def __init__(self, binary, office, *extra):
        self.process = subprocess.Popen(
            [binary, 'serve', '--office', office, '--listen', '127.0.0.1:0', *extra],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        said = []
        deadline = time.monotonic() + 20
        self.url = None
        while time.monotonic() < deadline and self.url is None:
            line = self.process.stderr.readline()
            if not line:
                break
            said.append(line)
            found = re.search(r'http://127\.0\.0\.1:\d+', line)
            if found:
                self.url = found.group(0) + '/'
        if self.url is None:
            self.stop()
            raise AssertionError(f'pyrelkin serve gave no address: {"".join(said)!r}')
        # It goes on with a line per request: read, so that it never waits on a full pipe.
        self.log = threading.Thread(target=self.process.stderr.read, daemon=True)
        self.log.start()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ('--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', f'--user-data-dir={profile}', '--window-size=1280,900'):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.add_experimental_option('prefs', {
        'download.default_directory': downloads,
        'download.prompt_for_download': False,
    })
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                           {'behavior': 'allow', 'downloadPath': downloads})
    return driver


# ---- the keyboard ---------------------------------------------------------------------

def active(driver):
    return driver.switch_to.active_element


def press(driver, *keys):
    ActionChains(driver).send_keys(*keys).perform()


def tab_to(driver, predicate, what, backwards=False, limit=200):
    """Tab (or Shift+Tab) until the focused element is the one wanted."""
    for _ in range(limit):
        if predicate(active(driver)):
            return active(driver)
        if backwards:
            ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        else:
            press(driver, Keys.TAB)
    raise AssertionError(f'Tab never reached {what}')


def field_of(element):
    return element.get_attribute('data-field')


def tab_to_field(driver, field):
    return tab_to(driver, lambda element: field_of(element) == field, field)


def tab_to_id(driver, element_id, backwards=False):
    return tab_to(driver, lambda element: element.get_attribute('id') == element_id, element_id,
                  backwards)


def type_field(driver, field, text):
    """Types into a field as a person does: Tab to it, clear it, type, and Tab away."""
    element = tab_to_field(driver, field)
    if element.tag_name == 'select':
        press(driver, text)
    else:
        ActionChains(driver).key_down(Keys.CONTROL).send_keys('a').key_up(Keys.CONTROL).perform()
        press(driver, Keys.BACKSPACE, text)
    press(driver, Keys.TAB)


# ---- the office and the subcommands --------------------------------------------------------

def get_json(url):
    with urllib.request.urlopen(url, timeout=20) as answer:
        return json.loads(answer.read())


def post(url, body):
    data = body.encode() if isinstance(body, str) else json.dumps(body).encode()
    request = urllib.request.Request(url, data=data, method='POST',
                                     headers={'Content-Type': 'application/json'})
    try:
        with urllib.request.urlopen(request, timeout=20) as answer:
            return answer.read().decode()
    except urllib.error.HTTPError as refused:
        return refused.read().decode()


def items_of(office):
    items = list(office['buyerItems'])
    for programme in office['programmes']:
        items += programme['terms']
    return items + office['closingItems']


def typed_of(buyer, field):
    """The text a person types for a buyer file's value."""
    holder, key = (buyer, field) if '.' not in field else (buyer.get(field.split('.')[0], {}),
                                                           field.split('.', 1)[1])
    value = holder.get(key)
    return None if value is None else str(value)


def run(binary, *args, cwd=None):
    done = subprocess.run([binary, *args], capture_output=True, text=True, cwd=cwd)
    return done.returncode, done.stdout, done.stderr


def json_lines(text):
    return [json.loads(line) for line in text.splitlines() if line.strip()]


# ---- what the page shows -----------------------------------------------------------------------

def shown_figures(driver, card_id):
    rows = driver.find_elements(By.CSS_SELECTOR, f'#{card_id} tr[data-name]')
    return {row.get_attribute('data-name'): (json.loads(row.get_attribute('data-value')),
                                             row.find_element(By.TAG_NAME, 'td').text)
            for row in rows}


def check_figures(driver, card_id, record, report_line, what):
    """The card shows the report's figures, and their values are the json output's."""
    shown = shown_figures(driver, card_id)
    check(shown, f'{what}: the card {card_id} shows figures')
    for figure in report_line['figures']:
        name = figure['name']
        check(name in shown, f'{what}: {name} is shown')
        if name not in shown:
            continue
        value, text = shown[name]
        check(text == figure['text'], f'{what}: {name} shows {figure["text"]!r}, not {text!r}')
        if name in record:
            check(value == record[name], f'{what}: {name} is {record[name]}, not {value}')
    order = [row.get_attribute('data-name') for row in
             driver.find_elements(By.CSS_SELECTOR, f'#{card_id} tr[data-name]')]
    check(order == [figure['name'] for figure in report_line['figures']],
          f'{what}: the figures in the report\'s order: {order}')


def printed_lines(text):
    """A copy's lines as printed: CR and form feeds left out, trailing blanks too."""
    lines = [line.rstrip() for line in text.replace('\r', '').replace('\f', '\n').split('\n')]
    return [line for line in lines if line != '']


def page_left_margin(driver):
    """The left margin of the page's @page rule, in points."""
    return driver.execute_script('''
        for (const sheet of document.styleSheets)
          for (const rule of sheet.cssRules)
            if (rule instanceof CSSPageRule) {
              const probe = document.createElement('div');
              probe.style.width = rule.style.marginLeft;
              document.body.append(probe);
              const px = probe.getBoundingClientRect().width;
              probe.remove();
              return px * 72 / 96;
            }
        return 0;''')


def pdf_text(pdf, left):
    """The PDF read back column by column from the page's left margin, at the copy's pitch
    (taken from the PDF's own word boxes), so that pdftotext counts every blank."""
    boxes = subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True,
                           check=True).stdout
    words = re.findall(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">'
                       r'([^<]*)</word>', boxes)
    pitches = sorted((float(right) - float(left)) / len(html.unescape(text))
                     for left, right, text in words if len(html.unescape(text)) >= 4)
    pitch = pitches[len(pitches) // 2]
    size = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', boxes)
    width, height = float(size.group(1)), float(size.group(2))
    crop = int(left)
    return subprocess.run(
        ['pdftotext', '-layout', '-fixed', f'{pitch:.6f}', '-x', str(crop), '-y', '0',
         '-W', str(int(width - crop)), '-H', str(int(height)), pdf, '-'],
        capture_output=True, text=True, check=True).stdout, pitch


def check_print(driver, out, name, expected_text):
    for paper, (width, height) in {'A4': (21.0, 29.7), 'Letter': (21.59, 27.94)}.items():
        options = PrintOptions()
        options.page_width = width
        options.page_height = height
        pdf = os.path.join(out, f'{name}-{paper}.pdf')
        with open(pdf, 'wb') as file:
            file.write(base64.b64decode(driver.print_page(options)))
        text, pitch = pdf_text(pdf, page_left_margin(driver))
        got, want = printed_lines(text), printed_lines(expected_text)
        check(got == want, f'print of {name} on {paper} (pitch {pitch:.3f} pt) is the copy: '
              + '\n'.join(f'  {a!r}\n  {b!r}' for a, b in zip(want, got) if a != b)[:2000]
              + ('' if len(got) == len(want) else f' ({len(got)} lines, not {len(want)})'))


def check_layout(driver, out, width, fields, results):
    driver.set_window_size(width, 900)
    height = driver.execute_script('return document.documentElement.scrollHeight')
    driver.set_window_size(width, height + 200)
    wait_for(lambda: driver.execute_script('return window.innerWidth') == width and
             driver.execute_script('return window.innerHeight') > height, 'the resize')
    fit = driver.execute_script('return [document.documentElement.scrollWidth, window.innerWidth]')
    check(fit[0] <= fit[1], f'{width} px: no sideways overflow ({fit[0]} > {fit[1]})')
    outside = driver.execute_script('''
        const [selectors, viewport] = arguments;
        const outside = [];
        for (const selector of selectors) {
          const element = document.querySelector(selector);
          const box = element ? element.getBoundingClientRect() : null;
          if (!box || box.width === 0 || box.height === 0 || box.left < 0 ||
              box.right > viewport + 0.5) outside.push(selector);
        }
        return outside;''', fields + results, fit[1])
    check(not outside, f'{width} px: every field and result in view, not {outside}')
    os.makedirs(out, exist_ok=True)
    driver.save_screenshot(os.path.join(out, f'page-{width}.png'))


CONTRAST = '''
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[\\d.]+/g).slice(0, 3).map((part) => {
        const c = Number(part) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const opaque = (colour) => !/rgba\\(.*,\\s*0\\)$/.test(colour) && colour !== 'transparent';
    const ground = (element) => {
      for (let at = element; at; at = at.parentElement) {
        const colour = getComputedStyle(at).backgroundColor;
        if (opaque(colour)) return colour;
      }
      return 'rgb(255, 255, 255)';
    };
    const low = [];
    for (const element of document.querySelectorAll('body *')) {
      const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
      if (!own || element.getClientRects().length === 0) continue;
      const [a, b] = [luminance(getComputedStyle(element).color), luminance(ground(element))];
      const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      if (ratio < 4.5) low.push(`${element.tagName}.${element.className}: ${ratio.toFixed(2)}`);
    }
    return low;'''


def check_accessibility(driver, fields):
    low = driver.execute_script(CONTRAST)
    check(not low, f'every text has a contrast of 4.5:1 at least: {low[:10]}')
    tree = driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
    named = {}
    for node in tree:
        role = node.get('role', {}).get('value')
        if role in ('textbox', 'combobox', 'ComboBoxSelect', 'PopUpButton', 'spinbutton'):
            name = node.get('name', {}).get('value', '')
            named.setdefault(role, []).append(name)
    labels = [name for names in named.values() for name in names]
    check(len(labels) >= len(fields), f'accessibility tree holds every field ({len(labels)})')
    check(all(label.strip() for label in labels), f'every field has a name: {labels}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--pyrelkin', required=True)
    parser.add_argument('--office', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    binary = os.path.abspath(args.pyrelkin)
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)

    work = tempfile.mkdtemp(prefix='pyrelkin-browser-')
    office = os.path.join(work, 'office')
    shutil.copytree(args.office, office)
    downloads = os.path.join(work, 'downloads')
    os.makedirs(downloads)
    with open(os.path.join(office, 'buyer.json'), encoding='utf-8') as file:
        buyer = json.load(file)

    server = Server(binary, office)
    driver = None
    try:
        driver = start_browser(os.path.join(work, 'profile'), downloads)
        url = server.url
        office_answer = get_json(url + 'api/office')
        items = items_of(office_answer)
        programmes = {p['key']: p for p in office_answer['programmes']}

        driver.get(url)
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'the page')

        # The buyer, then the CONV and CHFA terms, then the run, all typed.
        walked = list(office_answer['buyerItems']) + programmes['conv']['terms'] + \
            programmes['chfa']['terms']
        for item in walked:
            text = typed_of(buyer, item['field'])
            if text is not None:
                type_field(driver, item['field'], text)

        # A refused value: its message beside the field, announced, then put right.
        type_field(driver, 'annualTaxes', '0.5')
        bad = dict(buyer, annualTaxes=0.5)
        bad_file = os.path.join(work, 'bad.json')
        with open(bad_file, 'w', encoding='utf-8') as file:
            json.dump(bad, file)
        status, _, said = run(binary, 'qualify', '--office', office, bad_file)
        message = said.strip().rsplit(': ', 1)[-1]
        check(status == 65 and message, f'the subcommand refuses taxes of 0.5: {said!r}')
        taxes = driver.find_element(By.CSS_SELECTOR, '[data-field="annualTaxes"]')
        refusal = driver.find_element(By.ID, taxes.get_attribute('aria-describedby'))
        wait_for(lambda: refusal.text.strip() == message, f'the refusal {message!r}')
        check(taxes.get_attribute('aria-invalid') == 'true', 'the refused field is aria-invalid')
        wait_for(lambda: message in driver.find_element(By.ID, 'announcer').get_attribute('textContent'),
                 'the refusal announced')
        type_field(driver, 'annualTaxes', str(buyer['annualTaxes']))
        wait_for(lambda: refusal.text == '', 'the refusal cleared')
        check(taxes.get_attribute('aria-invalid') is None, 'the field no longer aria-invalid')

        tab_to_id(driver, 'run-qualify')
        press(driver, Keys.ENTER)
        wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, '#result-chfa tr'), 'the results')

        # The closing-cost items, then the estimate.
        for item in office_answer['closingItems']:
            text = typed_of(buyer, item['field'])
            if text is not None:
                type_field(driver, item['field'], text)
        tab_to_id(driver, 'run-closing')
        press(driver, Keys.ENTER)
        wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, '#result-closing tr'), 'the estimate')

        # The buyer file downloaded, read back by the subcommands.
        tab_to_id(driver, 'download-buyer', backwards=True)
        press(driver, Keys.ENTER)
        downloaded = wait_for(lambda: [os.path.join(downloads, name) for name in os.listdir(downloads)
                                       if name.endswith('.json')], 'the download')[0]
        status, qualified, said = run(binary, 'qualify', '--office', office, '--format', 'json',
                                      downloaded)
        check(status == 0, f'pyrelkin qualify reads the downloaded file: {said}')
        records = {record['programme']: record for record in json_lines(qualified)}
        for key in ('conv', 'chfa'):
            check(records.get(key, {}).get('refusal') is None, f'{key} computed from the download')
        status, estimated, said = run(binary, 'closing', '--office', office, '--format', 'json',
                                      downloaded)
        check(status == 0, f'pyrelkin closing reads the downloaded file: {said}')
        with open(downloaded, encoding='utf-8') as file:
            kept = json.load(file)

        # The figures shown are the report's, whose values are the subcommands' json.
        report = {line['programme']: line for line in json_lines(
            post(url + 'api/qualify?programme=all&format=report', kept))}
        for key in ('conv', 'chfa'):
            check_figures(driver, f'result-{key}', records[key], report[key], key)
        for key, programme in programmes.items():
            if programme.get('menuLetter'):
                check(driver.find_elements(By.ID, f'result-{key}'), f'{key} has its card')
        closing_report = json_lines(post(url + 'api/closing?format=report', kept))[0]
        check_figures(driver, 'result-closing', json_lines(estimated)[0], closing_report, 'closing')
        chart = driver.find_element(By.ID, 'payment-chart')
        check(chart.is_displayed() and chart.find_elements(By.CSS_SELECTOR, 'svg[role="img"]'),
              'the payment chart is drawn')

        # A reload keeps everything typed and shows the runs again.
        typed = {item['field']: typed_of(buyer, item['field']) for item in walked +
                 office_answer['closingItems'] if typed_of(buyer, item['field']) is not None}
        driver.refresh()
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'the reload')
        for field, text in typed.items():
            value = driver.find_element(By.CSS_SELECTOR, f'[data-field="{field}"]').get_attribute('value')
            check(value == text, f'after the reload {field} is {text!r}, not {value!r}')
        check_figures(driver, 'result-conv', records['conv'], report['conv'], 'conv after reload')
        check_figures(driver, 'result-closing', json_lines(estimated)[0], closing_report,
                      'closing after reload')

        # So does a browser closed and opened again on the same profile.
        driver.quit()
        driver = start_browser(os.path.join(work, 'profile'), downloads)
        driver.get(url)
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'reopened')
        for field, text in typed.items():
            value = driver.find_element(By.CSS_SELECTOR, f'[data-field="{field}"]').get_attribute('value')
            check(value == text, f'after closing the browser {field} is {text!r}, not {value!r}')

        # Both layouts: nothing wider than the screen, every field and result in view.
        fields = [f'[data-field="{item["field"]}"]' for item in items]
        results = [f'#result-{key}' for key, p in programmes.items() if p.get('menuLetter')]
        results += ['#result-closing', '#payment-chart']
        for width in (360, 1280):
            check_layout(driver, out, width, fields, results)
        check_accessibility(driver, items)

        # The printed copies, from the print view of a result, read back from the PDF.
        driver.set_window_size(1280, 900)
        for name, card, args_text in (
                ('conv', 'result-conv', ('qualify', '--programme', 'conv')),
                ('chfa', 'result-chfa', ('qualify', '--programme', 'chfa')),
                ('closing', 'result-closing', ('closing',))):
            tab_to(driver, lambda element: element.get_attribute('class') == 'print-button' and
                   driver.execute_script('return arguments[0].closest("article").id', element) == card,
                   f'the print view of {card}')
            press(driver, Keys.ENTER)
            wait_for(lambda: driver.find_element(By.ID, 'print-view').is_displayed(), 'print view')
            _, copy, _ = run(binary, *args_text, '--office', office, '--format', 'text', downloaded)
            check_print(driver, out, name, copy)
            press(driver, Keys.ESCAPE)
            wait_for(lambda: not driver.find_element(By.ID, 'print-view').is_displayed(), 'back')

        # A buyer file the server refuses changes nothing; one it takes is shown as typed.
        opener = driver.find_element(By.ID, 'open-buyer')
        before = {field: driver.find_element(By.CSS_SELECTOR, f'[data-field="{field}"]')
                  .get_attribute('value') for field in typed}
        broken = os.path.join(work, 'broken.json')
        broken_text = '{"annualSalary": 45000,\n "familyMembers" 4}\n'
        with open(broken, 'w', encoding='utf-8') as file:
            file.write(broken_text)
        syntax = json.loads(post(url + 'api/check?field=annualSalary', broken_text))['message']
        for path, words in ((bad_file, message), (broken, syntax)):
            opener.send_keys(path)
            wait_for(lambda: words in driver.find_element(By.ID, 'file-message').text,
                     f'opening {os.path.basename(path)} to say {words!r}')
            after = {field: driver.find_element(By.CSS_SELECTOR, f'[data-field="{field}"]')
                     .get_attribute('value') for field in typed}
            check(after == before, f'a refused {os.path.basename(path)} changes nothing')
        other = dict(buyer, annualSalary=52000, id='jones-2027-01')
        other_file = os.path.join(work, 'jones.json')
        with open(other_file, 'w', encoding='utf-8') as file:
            json.dump(other, file)
        opener.send_keys(other_file)
        wait_for(lambda: driver.find_element(By.CSS_SELECTOR, '[data-field="annualSalary"]')
                 .get_attribute('value') == '52000', 'the opened file shown')
        check(not driver.find_element(By.ID, 'file-message').is_displayed(), 'no message left')

        # "New buyer" clears every figure kept in the browser.
        tab_to_id(driver, 'new-buyer', backwards=True)
        press(driver, Keys.ENTER)
        driver.refresh()
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'new buyer')
        left = [field for field in typed if driver.find_element(
            By.CSS_SELECTOR, f'[data-field="{field}"]').get_attribute('value')]
        check(not left, f'"new buyer" leaves no figure: {left}')
        check(driver.execute_script('return localStorage.length + sessionStorage.length') == 0,
              '"new buyer" leaves nothing in the browser\'s storage')
    finally:
        if driver is not None:
            driver.quit()
        server.stop()

    # An office that keeps nothing: what is typed lives in the tab alone.
    server = Server(binary, office, '--keep-nothing')
    driver = None
    try:
        driver = start_browser(os.path.join(work, 'profile-nothing'), downloads)
        driver.get(server.url)
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'the page')
        type_field(driver, 'annualSalary', '45000')
        check(driver.execute_script('return localStorage.length') == 0,
              'an office that keeps nothing keeps nothing in localStorage')
        driver.refresh()
        wait_for(lambda: driver.execute_script('return document.body.dataset.ready'), 'the reload')
        check(driver.find_element(By.CSS_SELECTOR, '[data-field="annualSalary"]')
              .get_attribute('value') == '45000', 'the open tab keeps what is typed')
    finally:
        if driver is not None:
            driver.quit()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)

    if FAILURES:
        print(f'{len(FAILURES)} failed')
        return 1
    print('the walk passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
