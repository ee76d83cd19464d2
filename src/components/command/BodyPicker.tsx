// The body a command works on, offered only when the part has more than one.
import { useBodyCount } from './draft';
import { SelectField } from './SelectField';

export function BodyPicker({ value, onChange }: { value: number; onChange(index: number): void }) {
  const count = useBodyCount();
  if (count < 2) return null;
  const options = Array.from({ length: count }, (_, i) => [String(i), `Body ${i + 1}`] as const);
  return <SelectField label="Body" value={String(value)} options={options} onChange={(v) => onChange(Number(v))} />;
}
