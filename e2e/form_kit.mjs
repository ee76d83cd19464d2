// What the browser tests of the form environment share: a probe of the open form (its store's
// state as plain data, its actions, where a form point lies on screen) and the steps that finish a
// form and wait for its rebuild.

/** The form of a page: `form(fn, arg)` runs fn in the page, `state()` copies the form store out. */
export function formProbe(page) {
  const form = (fn, arg) => page.evaluate(fn, arg);
  return {
    form,
    state: () => form(() => JSON.parse(JSON.stringify(window.__plovexForm.store.getState()))),
    clientOf: (p) => form((q) => window.__plovexForm.clientOf(q), p),
  };
}

/** Clicks Finish Form and waits until the part is back in modelling and rebuilt without a failure. */
export async function finishForm(page) {
  await page
    .getByRole('button', { name: /Finish Form/ })
    .last()
    .click();
  await page.waitForFunction(() => window.__plovex.store.getState().env === 'model');
  await page.waitForFunction(() => {
    const s = window.__plovex.store.getState();
    return !s.rebuilding && s.result !== null && s.result.features.length === s.features.length;
  });
  return page.evaluate(() => {
    const s = window.__plovex.store.getState();
    return { features: s.features, result: s.result };
  });
}
