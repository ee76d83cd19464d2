// The render studio's ribbon tab: render and save the picture, the scene's lighting and ground,
// and the way out. It stands after the tabs below it (the part's, or an assembly's) while the
// studio is open.
import type { EnvironmentRibbon, RibbonTab } from '../model/environment';
import { actionBtn, panelsBody } from '../widgets/Panel';
import type { PanelSpec } from '../widgets/ribbon';

const act = (id: string) => actionBtn(id);

export const STUDIO = (): PanelSpec[] => [
  { title: 'Render', cols: [act('studio.render'), act('studio.saveImage'), [act('studio.realtime')]] },
  {
    title: 'Scene',
    cols: [
      [act('studio.lightStudio'), act('studio.lightSoft'), act('studio.lightDark')],
      [act('studio.lightSky'), act('studio.ground')],
      act('view.appearance'),
    ],
  },
  { title: 'Exit', cols: [act('studio.finish')] },
];

const STUDIO_TAB: RibbonTab = { id: 'studio', label: 'Render', contextual: true, body: panelsBody(STUDIO) };

export const studioRibbon: EnvironmentRibbon = {
  tabs: (below, s) => (s.env === 'render' ? [...below, STUDIO_TAB] : below),
  home: (s) => (s.env === 'render' ? 'studio' : null),
};
