// Lighthouse's view of the page: its mobile preset (the default: a phone's screen, the slow
// mobile link and processor simulated) or its desktop preset (a screen of scale 1, a fast link
// and processor), the performance, accessibility and best practices scores
// and the largest contentful paint; medians over runs, each in a new profile. It reports; it
// never fails on a score.
//
// Usage (bench/web_throttled.sh runs it): node lighthouse.js PAGE [RUNS] [PRESET]
//   PAGE    a built page (build-web/, or the plain form), served from a copy of its own
//   PRESET  mobile (the default) or desktop
//
// Lighthouse (pinned in tests/web/package.json, installed with the test tools) starts Debian's
// chromium itself (CHROME_PATH) with the flags the test drivers use, headless; it fetches no
// browser. What kept a score under 100 is listed by audit, and beside it every audit failed that
// counts for nothing in a score.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Chromium = require('../tests/web/engines/chromium.js');
const { PageServer } = require('../tests/web/page_server.js');

const [pageFolder, runsArgument, presetArgument] = process.argv.slice(2);
const runs = Number(runsArgument || 3);
const preset = presetArgument || 'mobile';
if (!['mobile', 'desktop'].includes(preset)) {
  console.error(`lighthouse.js: no preset ${preset}; there are mobile and desktop`);
  process.exit(2);
}
const categories = ['performance', 'accessibility', 'best-practices'];

const lighthouse = path.join(process.env.NODE_PATH || '', 'lighthouse', 'cli', 'index.js');
if (!fs.existsSync(lighthouse)) {
  console.error(`lighthouse.js: no Lighthouse at ${lighthouse}; run bash scripts/web.sh --test once`);
  process.exit(1);
}

// The drivers' flags; the sandbox is left on where it can be, off only as root.
const flags = ['--headless', ...Chromium.flags.filter((f) => f !== '--no-sandbox' || process.getuid() === 0)];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function audit(url, out) {
  execFileSync(process.execPath, [lighthouse, url, '--output=json', `--output-path=${out}`,
    `--only-categories=${categories.join(',')}`, ...(preset === 'desktop' ? ['--preset=desktop'] : []), `--chrome-flags=${flags.join(' ')}`, '--quiet',
    '--no-enable-error-reporting'], { env: { ...process.env, CHROME_PATH: '/usr/bin/chromium' }, stdio: 'inherit' });
  return JSON.parse(fs.readFileSync(out, 'utf8'));
}

(async () => {
  const server = await PageServer.start(pageFolder);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-lighthouse-'));
  const scores = Object.fromEntries(categories.map((c) => [c, []]));
  const lcp = [];
  const cls = [];
  const short = new Map();
  // Audits that count for nothing in the score, failed all the same (an image larger than its
  // screen needs); a measure that weighs nothing is no failure.
  const unscored = new Map();
  let version = null;
  try {
    for (let run = 0; run < runs; ++run) {
      const report = audit(server.address, path.join(scratch, `run-${run}.json`));
      version = report.lighthouseVersion;
      for (const c of categories) {
        const category = report.categories[c];
        scores[c].push(Math.round(category.score * 100));
        for (const ref of category.auditRefs) {
          const a = report.audits[ref.id];
          const said = `${c}: ${a.title}${a.displayValue ? ` (${a.displayValue})` : ''}`;
          if (a.score === null || a.score >= 1)
            continue;
          if (ref.weight > 0)
            short.set(ref.id, said);
          else if (['binary', 'metricSavings'].includes(a.scoreDisplayMode))
            unscored.set(ref.id, said);
        }
      }
      lcp.push(report.audits['largest-contentful-paint'].numericValue);
      cls.push(report.audits['cumulative-layout-shift'].numericValue);
    }
  } finally {
    server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(JSON.stringify({
    page: pageFolder,
    lighthouse: version,
    preset,
    runs,
    performance: median(scores.performance),
    accessibility: median(scores.accessibility),
    bestPractices: median(scores['best-practices']),
    largestContentfulPaintMs: Math.round(median(lcp)),
    cumulativeLayoutShift: Number(median(cls).toFixed(4)),
    scoresByRun: scores,
    belowFullMarks: [...short.values()],
    failedUnscored: [...unscored.values()],
  }, null, 2));
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
