// The workbench frame: the top bar, the ribbon's row, the work area (the browser tree, the 3D
// view's card over the timeline, the right-hand panel, each of which an environment may take) and
// the status bar, with the dialogs and the shortcut help above them. Mounting it applies the theme
// and has the sketch font load once start-up is over; the rebuild client and the window's input
// router are the composition root's.
import { useEffect, useState } from 'react';
import { Browser } from './components/Browser';
import { Dialogs } from './components/Dialogs';
import { Timeline } from './components/Timeline';
import { ViewGuard } from './components/ViewGuard';
import { PropertyPanel } from './components/panel/PropertyPanel';
import { NewDesignDialog } from './components/docs/NewDesignDialog';
import { HelpDialog } from './components/frame/HelpDialog';
import { PageDialogs } from './components/pageDialogs';
import { Ribbon } from './components/Ribbon';
import { StatusBar } from './components/frame/StatusBar';
import { TopBar } from './components/frame/TopBar';
import { useTheme } from './components/frame/theme';
import { loadFont } from './model/curves/text';
import { afterStartUp } from './model/startUp';
import { Viewport } from './components/view/Viewport';
import { FramePlaceView } from './components/frame/slots';
import { UpdateBanner } from './components/Updater';

export function App() {
  useTheme();
  const [helpOpen, setHelpOpen] = useState(false);

  useEffect(() => {
    void afterStartUp().then(loadFont);
  }, []);

  return (
    <>
      <div className="app">
        <TopBar onHelp={() => setHelpOpen(true)} />
        <Ribbon />
        <main className="work">
          {/* each place shows the screen an environment puts there, or the part's own */}
          <div className="left">
            <FramePlaceView place="browser" own={() => <Browser />} />
          </div>
          <div className="center">
            <div className="card viewport-card">
              <FramePlaceView
                place="centre"
                own={() => (
                  <ViewGuard>
                    <Viewport />
                  </ViewGuard>
                )}
              />
            </div>
            <FramePlaceView place="timeline" own={() => <Timeline />} />
          </div>
          {/* the property panel: the tool card docks at its top, then what the design's state calls for */}
          <aside className="right card">
            <FramePlaceView place="column" own={() => <PropertyPanel />} />
          </aside>
        </main>
        <StatusBar />
      </div>
      <Dialogs />
      <NewDesignDialog />
      {helpOpen && <HelpDialog onClose={() => setHelpOpen(false)} />}
      <PageDialogs />
      <UpdateBanner />
    </>
  );
}
