// Print.
'use strict';

const assert = require('node:assert/strict');
const { Browser } = require('./browser');
const path = require('node:path');
const { test, withProfile, run, lacks, note, control } = require('./harness');

test('Print puts the sheet\'s image on one page through the browser\'s print dialog', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.typeInto('a1', '100');
    await page.typeInto('a2', '1200');
    await page.stubPrintDialog();
    await page.clickControl('Button1');
    const printed = await page.waitForPrintDialog();
    assert.deepEqual(printed.size, [766, 531]);
    if (lacks('pdf')) {
      note('the printout as PDF on one page', 'pdf');
    } else {
      const pdf = path.join(run.artifacts, 'printout.pdf');
      await page.printToPdf(pdf);
      assert.equal(Browser.pdfPages(pdf), 1);
    }
    // The printout shows the sheet, not the page around it: the image without the Print button.
    assert.equal(control(await page.inspect(), 'Button1').visible, true, 'the button is back');
  });
});
