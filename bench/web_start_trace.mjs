// Names the long tasks of the web start: loads the page as the start test does
// (a warmed tab), records Chromium's trace from navigation to the day menu
// and prints every main-thread task over the threshold with what it ran
// (script evaluation, timers, animation frames, garbage collection, the
// page's own performance marks) and the hottest functions sampled in it.
//   node bench/web_start_trace.mjs URL [RUNS] [THRESHOLD_MS]
// URL is a served build (scripts/serve-web.sh); a program linked with
// --profiling-funcs names its own functions in the samples. With
// NW_TRACE_ALL=1 every event of 2 ms or more inside a task is listed, not
// only the kinds that usually matter.
import { PHONE, launch, warmedTab, watchLongTasks } from '../tests/web/game_page.mjs';

const [url, runsArg, thresholdArg] = process.argv.slice(2);
if (!url) {
  console.error('usage: node bench/web_start_trace.mjs URL [RUNS] [THRESHOLD_MS]');
  process.exit(2);
}
const runs = Number(runsArg ?? 1);
const threshold = Number(thresholdArg ?? 50);

const CATEGORIES = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'v8', 'blink.user_timing',
  'disabled-by-default-v8.cpu_profiler', 'gpu', 'webaudio', 'audio', 'toplevel', 'v8.wasm', 'disabled-by-default-v8.wasm.detailed', 'loading', 'blink', 'disabled-by-default-v8.compile',
];

async function traceOnce(browser) {
  const context = await browser.newContext(PHONE);
  await watchLongTasks(context);
  const game = await warmedTab(context, url);
  const page = game.page;
  const events = [];
  game.session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => game.session.once('Tracing.tracingComplete', resolve));
  await game.session.send('Tracing.start', { categories: CATEGORIES.join(','), transferMode: 'ReportEvents' });
  const navigated = Date.now();
  await page.goto(new URL('?trace', url).href);
  await game.firstFrame();
  await game.pastIntro();
  await game.line(/^trace .*"ev":"scene".*"name":"motel_day"/);
  await game.waitForFrames((await game.clock()).frames + 10);
  const observed = await game.evaluate(() => window.longTasks);
  await game.session.send('Tracing.end');
  await complete;
  await context.close();
  return { events, navigated, observed };
}

function analyse(events) {
  // The game's renderer: the main thread that ran the program's script.
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  const mains = [...names].filter(([, n]) => n === 'CrRendererMain').map(([k]) => k);
  const counts = new Map(mains.map((k) => [k, 0]));
  for (const e of events) if (counts.has(`${e.pid}:${e.tid}`) && e.name === 'RunTask') counts.set(`${e.pid}:${e.tid}`, counts.get(`${e.pid}:${e.tid}`) + 1);
  const main = [...counts].sort((a, b) => b[1] - a[1])[0]?.[0];
  const onMain = events.filter((e) => `${e.pid}:${e.tid}` === main);
  // The game page's navigation (the tab showed a warm-up page before it).
  const starts = events.filter((e) => e.name === 'navigationStart');
  const nav = (starts.find((e) => String(e.args?.data?.documentLoaderURL ?? '').includes('?trace')) ?? starts[starts.length - 1])?.ts ?? 0;
  const tasks = onMain.filter((e) => e.ph === 'X' && e.name === 'RunTask' && e.dur / 1000 >= threshold && e.ts >= nav);
  // Samples of the CPU profile of the main thread (its Profile event names
  // the thread; the chunks carry the profile's id).
  const profile = events.find((e) => e.name === 'Profile' && `${e.pid}:${e.tid}` === main);
  const nodes = new Map();
  const samples = [];
  if (profile) {
    let t = profile.args.data.startTime;
    for (const e of events) {
      if (e.name !== 'ProfileChunk' || e.id !== profile.id || e.pid !== profile.pid) continue;
      const data = e.args.data;
      for (const n of data.cpuProfile?.nodes ?? []) nodes.set(n.id, n);
      const ids = data.cpuProfile?.samples ?? [];
      (data.timeDeltas ?? []).forEach((d, i) => {
        t += d;
        samples.push({ ts: t, id: ids[i] });
      });
    }
  }
  const frameName = (id) => {
    const n = nodes.get(id);
    if (!n) return '?';
    const f = n.callFrame;
    return f.functionName || `(${f.url?.split('/').pop() || 'anon'}:${f.lineNumber})`;
  };
  const out = [];
  for (const task of tasks) {
    const end = task.ts + task.dur;
    const inside = onMain.filter((e) => e.ts >= task.ts && e.ts < end && e !== task && e.ph === 'X' && e.dur >= 2000);
    const kinds = inside
      .filter((e) => process.env.NW_TRACE_ALL || ['FunctionCall', 'TimerFire', 'FireAnimationFrame', 'EvaluateScript', 'v8.compile', 'V8.GC_SCAVENGER',
        'MajorGC', 'MinorGC', 'ParseHTML', 'Layout', 'Paint', 'UpdateLayoutTree', 'v8.callFunction', 'XHRReadyStateChange',
        'EventDispatch', 'V8.Execute', 'v8.run', 'CompositeLayers', 'RunMicrotasks', 'v8.wasm.compileLazy',
        'HandlePostMessage', 'BlinkGC.AtomicPhase', 'ThreadState::performIdleLazySweep'].includes(e.name)
        || e.cat.includes('gpu') || e.cat.includes('audio') || e.cat.includes('user_timing'))
      .map((e) => `${e.name}${e.args?.data?.functionName ? `(${e.args.data.functionName})` : ''}${e.args?.data?.url ? `[${e.args.data.url.split('/').pop().slice(0, 30)}]` : ''} ${(e.dur / 1000).toFixed(0)}`);
    const marks = onMain.filter((e) => e.ts >= task.ts && e.ts < end && e.cat.includes('user_timing')).map((e) => e.name);
    const hot = new Map();
    for (const s of samples) {
      if (s.ts < task.ts || s.ts >= end) continue;
      // The leaf and its caller.
      const n = nodes.get(s.id);
      const key = `${frameName(s.id)} < ${n?.parent ? frameName(n.parent) : ''} < ${n?.parent && nodes.get(n.parent)?.parent ? frameName(nodes.get(n.parent).parent) : ''}`;
      hot.set(key, (hot.get(key) ?? 0) + 1);
    }
    const top = [...hot].sort((a, b) => b[1] - a[1]).slice(0, 8).map(([k, v]) => `${k} x${v}`);
    out.push({ at: Math.round((task.ts - nav) / 1000), ms: Math.round(task.dur / 1000), kinds: kinds.slice(0, 14), marks: [...new Set(marks)].slice(0, 10), top });
  }
  return out;
}

const browser = await launch();
try {
  for (let r = 0; r < runs; r++) {
    const { events, observed } = await traceOnce(browser);
    console.log(`run ${r + 1}: the page's long-task observer: ${observed.map((t) => `${t.start}+${t.ms}`).join(', ')}`);
    const tasks = analyse(events);
    console.log(`run ${r + 1}: ${tasks.length} tasks over ${threshold} ms: ${tasks.map((t) => `${t.at}+${t.ms}`).join(', ')}`);
    for (const t of tasks) {
      console.log(`  task at ${t.at} ms, ${t.ms} ms`);
      if (t.marks.length) console.log(`    marks: ${t.marks.join(', ')}`);
      console.log(`    events: ${t.kinds.join('; ')}`);
      console.log(`    hottest: ${t.top.join('; ')}`);
    }
  }
} finally {
  await browser.close();
}
