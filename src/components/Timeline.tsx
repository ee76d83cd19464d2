// The timeline under the 3D view: the features in order with the end-of-part marker.
export function Timeline() {
  return <div className="timeline" />;
}
