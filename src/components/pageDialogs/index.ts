// The dialogs the page draws itself where no desktop shows the native ones (the browser front end
// on a machine without a display): open, save and the yes/no question.
export { PageDialogs } from './PageDialogs';
export { pageDialogs } from './store';
