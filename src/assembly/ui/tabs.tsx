// The ribbon's Assemble tab at the assembly's top level, drawn from the panels the assembly
// describes, and its Component tab while a component is edited in place.
import { useAsm } from '../store';
import { asmBtn, assemblePanels } from './assembleTab';
import { Panel } from '../../widgets/Panel';

export function AssembleTab() {
  const doc = useAsm((s) => s.doc);
  const sel = useAsm((s) => s.sel);
  const tool = useAsm((s) => s.tool);
  const outdated = useAsm((s) => s.outdated);
  return (
    <>
      {assemblePanels({ doc, sel, tool, outdated }).map((p) => (
        <Panel key={p.title} title={p.title} cols={p.cols} />
      ))}
    </>
  );
}

export function ComponentTab() {
  const name = useAsm((s) => s.doc?.occurrences.find((o) => o.id === s.editing)?.name ?? '');
  return <Panel title={`Editing ${name}`} cols={[asmBtn('exitEdit')]} />;
}
