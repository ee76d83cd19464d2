// The document tab strip of the top bar.
export function TabStrip() {
  return <div className="tabs" />;
}
