// The render studio's lighting styles: for each choice of the render settings' lighting, the
// colours of the gradient sky that lights the scene and shows behind it, the floor's colour and
// the strengths of the key light, the fill light and the environment. One table, read by the
// studio and the panel.
import type { RenderSettings } from '../model/options';

export type Lighting = RenderSettings['lighting'];

export interface LightingStyle {
  /** the label of its choice in the studio panel */
  label: string;
  /** 24-bit sRGB colours of the sky's top and bottom */
  skyTop: number;
  skyBottom: number;
  /** how the sky blends from bottom to top (t ** exponent) */
  exponent: number;
  floor: number;
  key: number;
  fill: number;
  environment: number;
}

export const STYLES: Readonly<Record<Lighting, LightingStyle>> = {
  studio: {
    label: 'Studio',
    skyTop: 0xffffff,
    skyBottom: 0x6b6b72,
    exponent: 0.6,
    floor: 0x6b6b72,
    key: 9,
    fill: 3,
    environment: 0.9,
  },
  soft: {
    label: 'Soft',
    skyTop: 0xf4f4f6,
    skyBottom: 0xd8d8dc,
    exponent: 0.4,
    floor: 0xd8d8dc,
    key: 3,
    fill: 2,
    environment: 1.2,
  },
  dark: {
    label: 'Dark',
    skyTop: 0x3a3a42,
    skyBottom: 0x0b0b0d,
    exponent: 1.2,
    floor: 0x0e0e10,
    key: 14,
    fill: 2.5,
    environment: 0.35,
  },
  sky: {
    label: 'Outdoor',
    skyTop: 0x7fb4ff,
    skyBottom: 0xb9a78f,
    exponent: 0.5,
    floor: 0x9a8d7c,
    key: 6,
    fill: 1.5,
    environment: 1.0,
  },
};
