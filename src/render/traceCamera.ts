// The camera the path tracer traces through. The view's orthographic camera keeps its near plane
// far behind the eye, so that its raster never clips a part, and the tracer starts each primary
// ray on that plane: from a hundred thousand units out, a hit's distance in single precision is
// off by more than the tracer lifts a hit point off its surface, so the hit points of whole floor
// triangles fall below the floor and shadow themselves (dark wedges fanning out under the part,
// whatever the samples). The tracer gets a copy of an orthographic camera with its near and far
// planes round the studio's contents instead, so that its rays start just outside them. A
// perspective camera's rays start at the eye, close by: it is traced as it is.
import * as THREE from 'three';

export class TraceCamera {
  private readonly ortho = new THREE.OrthographicCamera();

  /**
   * The camera to trace `view` through, for a studio whose contents lie within `bounds`. An
   * orthographic view answers the same copy each time, brought up to date with the view.
   */
  follow(view: THREE.Camera, bounds: THREE.Sphere): THREE.Camera {
    if (!(view as THREE.OrthographicCamera).isOrthographicCamera) return view;
    const o = this.ortho.copy(view as THREE.OrthographicCamera, false);
    o.updateMatrixWorld();
    const eye = new THREE.Vector3().setFromMatrixPosition(o.matrixWorld);
    const ahead = o.getWorldDirection(new THREE.Vector3()).dot(bounds.center.clone().sub(eye));
    o.near = ahead - bounds.radius;
    o.far = ahead + bounds.radius;
    o.updateProjectionMatrix();
    return o;
  }
}
