// Placing a primitive: a click on a face of the model puts the primitive's plane onto that face,
// centred at the click; a click elsewhere moves its centre to the point of its plane under the
// pointer. The pointer picks nothing of the cage meanwhile.
import type { V3 } from '../../../model/types';
import { formActions, useForm } from '../../store';
import type { FormToolHandler } from './types';

export const primTool: FormToolHandler = {
  tool: 'prim',
  boxes: false,
  down: (_host, at) => (at.alt ? null : 'press'),
  release(host, _press, { x, y }, { click }) {
    const tool = useForm.getState().tool;
    if (!click || tool?.kind !== 'prim') return;
    const face = host.modelFaceAt(x, y);
    if (face) {
      const n = face.normal;
      const l = Math.hypot(n[1], n[0]);
      const xDir: V3 = Math.abs(n[2]) < 0.9 && l > 0 ? [-n[1] / l, n[0] / l, 0] : [1, 0, 0];
      formActions.setTool({ plane: { origin: face.point, normal: n, xDir }, center: face.point });
      return;
    }
    const center = host.onPlane(tool.plane, x, y);
    if (center) formActions.setTool({ center });
  },
  hover: () => ({ handle: null, item: null }),
};
