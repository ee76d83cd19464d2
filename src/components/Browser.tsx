// The browser tree: the part's features, origin planes, bodies and document settings.
export function Browser() {
  return <div className="browser" />;
}
