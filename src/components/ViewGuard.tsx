// Keeps a rendering error in the 3D view from taking the workbench down: the view below is
// mounted afresh (a new scene) while the stores keep the document, the command and the selection.
// A second error within 5 s also cancels the running command and leaves an open sketch, which
// is where a repeating error most likely comes from; a third within 10 s stops the remounting,
// and the card says so, so that a view that fails on every frame does not spin for ever.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { runAction } from '../model/actions';
import { useStore } from '../model/store';

/** Errors this close together end the command and the sketch. */
const CANCEL_WINDOW_MS = 5000;
/** This many errors within `STOP_WINDOW_MS` stop the remounting. */
const STOP_COUNT = 3;
const STOP_WINDOW_MS = 10000;
/**
 * The event the browser tests dispatch on the window to move the guard's clock on by `detail.ms`,
 * so that the errors before count as that much older without the test waiting for it.
 */
const TEST_CLOCK_EVENT = 'plovex-test-view-guard-clock';

export type GuardVerdict = 'remount' | 'cancelAndRemount' | 'stop';

/** What the guard does after an error at `now`, given the times of the earlier ones (kept in place). */
export function judgeError(times: number[], now: number): GuardVerdict {
  times.push(now);
  while (times.length && now - times[0] > STOP_WINDOW_MS) times.shift();
  if (times.length >= STOP_COUNT) return 'stop';
  const recent = times.filter((t) => now - t <= CANCEL_WINDOW_MS).length;
  return recent >= 2 ? 'cancelAndRemount' : 'remount';
}

interface GuardState {
  generation: number;
  /** an error was caught and its handling has not yet decided between remounting and stopping */
  failed: boolean;
  stopped: string | null;
}

export class ViewGuard extends Component<{ children: ReactNode }, GuardState> {
  state: GuardState = { generation: 0, failed: false, stopped: null };
  private readonly errorTimes: number[] = [];
  /** how far the browser tests moved the guard's clock on */
  private clockShift = 0;

  private readonly shiftClock = (e: Event) => {
    this.clockShift += Number((e as CustomEvent<{ ms?: number }>).detail?.ms ?? 0);
  };

  componentDidMount(): void {
    if ('__plovex' in window) window.addEventListener(TEST_CLOCK_EVENT, this.shiftClock);
  }

  componentWillUnmount(): void {
    window.removeEventListener(TEST_CLOCK_EVENT, this.shiftClock);
  }

  static getDerivedStateFromError(): Partial<GuardState> {
    // nothing is drawn until componentDidCatch, which knows the error's history, decides
    return { failed: true };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    console.error('3D view error', error, info.componentStack);
    const text = String(error?.message ?? error).slice(0, 80);
    const verdict = judgeError(this.errorTimes, Date.now() + this.clockShift);
    if (verdict !== 'remount') {
      runAction('command.cancel');
      runAction('sketch.finish');
    }
    if (verdict === 'stop') {
      useStore.getState().toast(`The 3D view stopped after repeated errors (${text})`, 'error');
      this.setState({ failed: false, stopped: text });
      return;
    }
    useStore.getState().toast(`The 3D view hit an error and was reloaded (${text})`, 'error');
    this.setState((s) => ({ generation: s.generation + 1, failed: false }));
  }

  private retry = () => {
    this.errorTimes.length = 0;
    this.setState((s) => ({ generation: s.generation + 1, stopped: null }));
  };

  render() {
    if (this.state.stopped !== null) {
      return (
        <div className="viewguard-stopped" role="alert">
          <strong>The 3D view stopped after repeated errors</strong>
          <span>{this.state.stopped}</span>
          <span>The document is kept; saving and the other panels still work.</span>
          <button type="button" onClick={this.retry}>
            Try again
          </button>
        </div>
      );
    }
    if (this.state.failed) return null;
    return <GuardedChild key={this.state.generation}>{this.props.children}</GuardedChild>;
  }
}

/** Wraps the children so that a new generation key mounts them afresh. */
function GuardedChild({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
