// The tooltip tables against the texts the program shows: every entry word for word, and which
// keys carry one picture or two.
import { describe, expect, it } from 'vitest';
import { TIP_IMAGES, tipPictureFiles } from './tipImages';
import { TOOL_INFO } from './toolInfo';

describe('TOOL_INFO', () => {
  it('has the 79 entries, a few of them checked word for word', () => {
    expect(Object.keys(TOOL_INFO)).toHaveLength(79);
    expect(TOOL_INFO.extrude).toEqual({
      what: 'Pushes a closed sketch profile straight out into a solid - or cuts it into one.',
      how: 'Click the profile area(s) to extrude · set the distance or drag the arrow · choose Join / Cut / Intersect.',
    });
    expect(TOOL_INFO.sketchChamfer!.what).toBe(
      'Cuts the corner between two sketch lines with a straight edge. Click the corner, type the distance (leave Distance 2 empty for 45°, or type a second distance - the first goes along the line nearest your click).',
    );
    expect(TOOL_INFO.smLoft).toEqual({
      what: 'A curved plate stretched between two (or more) rail curves - developable for the flat pattern.',
      how: 'Click rail 1 · then rail 2 · optional middle rails.',
    });
    expect(TOOL_INFO.midpoint).toEqual({ what: 'Puts a point at the middle of a line.' });
  });

  it('gives a "how" to exactly the model and sheet-metal commands that have one', () => {
    const withoutHow = ['derive', 'moveBody', 'workAxis', 'workPoint', 'ucs'];
    const commands = Object.keys(TOOL_INFO).slice(0, 35);
    expect(commands.filter((k) => !TOOL_INFO[k]!.how)).toEqual(withoutHow);
    expect(
      Object.keys(TOOL_INFO)
        .slice(35)
        .filter((k) => TOOL_INFO[k]!.how),
    ).toEqual([]);
  });
});

describe('TIP_IMAGES', () => {
  const keys = Object.keys(TIP_IMAGES);
  it('has 14 keys with an after picture and 63 with both, 140 files in all', () => {
    expect(keys).toHaveLength(77);
    expect(keys.filter((k) => TIP_IMAGES[k] === 'b')).toHaveLength(14);
    expect(keys.filter((k) => TIP_IMAGES[k] === 'ab')).toHaveLength(63);
    expect(keys.flatMap(tipPictureFiles)).toHaveLength(140);
    expect(tipPictureFiles('sk-rect3')).toEqual(['sk-rect3-b.jpg']);
    expect(tipPictureFiles('fillet')).toEqual(['fillet-a.jpg', 'fillet-b.jpg']);
    expect(tipPictureFiles('pipe')).toEqual([]);
  });

  it('names only tools with a text, but for the centre point and centre line', () => {
    const textless = keys.filter((k) => !TOOL_INFO[k] && !TOOL_INFO[k.replace(/^sk-/, '')]);
    expect(textless).toEqual(['sk-centerPoint', 'sk-centerline']);
    for (const k of ['pipe', 'ucs', 'form', 'derive', 'sketchChamfer']) expect(TIP_IMAGES[k]).toBeUndefined();
  });
});
