// The hint line at the foot of the 3D view; in a command, the step the command's tool card is
// on (or the values still to set). An environment may put its own in its place (a scan fit).
import { useStore } from '../../model/store';
import { selectUnits } from '../../model/store/selectors';
import { activeStep, commandSteps } from '../../viewport/toolCard';
import { hintFor, type HintContext } from '../../viewport/view/hint';

export function HintLine(ctx: Omit<HintContext, 'commandHint'>) {
  const command = useStore((s) => s.command);
  const features = useStore((s) => s.features);
  const units = useStore(selectUnits);
  let commandHint: HintContext['commandHint'] = null;
  if (command) {
    const { steps, values } = commandSteps(command, { units, features });
    const i = activeStep(steps, command.pick);
    commandHint = { step: i >= 0 ? steps[i].label : null, values: values || null };
  }
  const text = useStore((s) => hintFor(s, { ...ctx, commandHint }));
  return <HintText text={text} />;
}

/** The hint line's box with its text, or nothing for none; an environment's hint line draws with it too. */
export function HintText({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div className="vp-hint" role="status" data-testid="view-hint">
      {text}
    </div>
  );
}
