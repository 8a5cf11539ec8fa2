<?
// A window of the further controls: a tool bar that draws its own band, a radio group beside a
// splitter, a track bar that drives a progress bar, an up-down with its edit, shapes, a month
// calendar, bitmap and speed buttons, a hot key, a scroll box, a page scroller, a rich edit and a
// colour dialog, and an image drawn through its canvas. Run it with "Nerit run
// samples/interactive/controls.php"; it ends when its window is closed, or when the program is asked
// to quit (it waits for a user, so the unattended run of the samples leaves this folder out).

function say($text) { setprop('Status', 'Caption', $text); }

// Events.
function trackchanged($sender) {
    $p = getprop($sender, 'Position');
    setprop('Progress', 'Position', $p * 10);
    setprop('TrackLabel', 'Caption', "Track bar: $p");
}
function updownclicked($sender) { say('Up-down: ' . getprop($sender, 'Position')); }
function splittermoved($sender) { say('Left panel: ' . getprop('LeftPanel', 'Width') . ' pixels wide'); }
function shapechosen($sender) {
    $shapes = ['stRectangle', 'stRoundRect', 'stEllipse', 'stCircle'];
    setprop('Shape1', 'Shape', $shapes[getprop($sender, 'ItemIndex')]);
}
function toolclicked($sender) { say("Tool button $sender"); }
function daychosen($sender) { say('Day number ' . getprop($sender, 'Date')); }
function stepclicked($sender) { callfunc('Progress', 'stepit', []); }

createobj('TForm', 'Demo', '');
setprop('Demo', 'Caption', 'Controls');
setprop('Demo', 'Width', 760); setprop('Demo', 'Height', 520);

// A tool bar with captions, a divider and two check buttons of one group.
createobj('TToolBar', 'Tools', 'Demo');
setprop('Tools', 'ShowCaptions', true); setprop('Tools', 'ButtonWidth', 60); setprop('Tools', 'Height', 30);
foreach (['New', 'Open', 'Sep1', 'Left', 'Right'] as $n) {
    createobj('TToolButton', $n, 'Tools');
    setevent($n, 'OnClick', 'toolclicked');
}
setprop('Sep1', 'Style', 'tbsDivider');
foreach (['Left', 'Right'] as $n) { setprop($n, 'Style', 'tbsCheck'); setprop($n, 'Grouped', true); }
setprop('Left', 'Down', true);
// The bar draws its own band under its buttons, with a slice of a pie at its right end.
function toolsdraw($sender, $left, $top, $right, $bottom) {
    setprop2($sender, ['Canvas', 'Brush'], 'Color', 16115410);
    callfunc2($sender, ['Canvas'], 'fillrect', [$left, $top, $right, $bottom]);
    setprop2($sender, ['Canvas', 'Brush'], 'Color', 33023);
    callfunc2($sender, ['Canvas'], 'pie', [$right - 30, $top + 3, $right - 6, $bottom - 3, $right, $top, $right, $bottom]);
}
setevent('Tools', 'OnCustomDraw', 'toolsdraw');

createobj('TLabel', 'Status', 'Demo');
setprop('Status', 'Align', 'alBottom'); setprop('Status', 'Height', 20);

// A left panel with a radio group, and a splitter that sizes it.
createobj('TPanel', 'LeftPanel', 'Demo');
setprop('LeftPanel', 'Align', 'alLeft'); setprop('LeftPanel', 'Width', 170); setprop('LeftPanel', 'Caption', '');
createobj('TRadioGroup', 'Shapes', 'LeftPanel');
setprop('Shapes', 'Caption', 'Shape'); setprop('Shapes', 'Align', 'alTop'); setprop('Shapes', 'Height', 120);
foreach (['Rectangle', 'Rounded', 'Ellipse', 'Circle'] as $s) callfunc2('Shapes', ['Items'], 'add', [$s]);
setevent('Shapes', 'OnClick', 'shapechosen');
createobj('TShape', 'Shape1', 'LeftPanel');
setprop('Shape1', 'Left', 20); setprop('Shape1', 'Top', 135); setprop('Shape1', 'Width', 120); setprop('Shape1', 'Height', 80);
setprop2('Shape1', ['Brush'], 'Color', 16744448);
setprop2('Shape1', ['Pen'], 'Width', 3);
setprop('Shapes', 'ItemIndex', 2);
createobj('TScrollBox', 'Box', 'LeftPanel');
setprop('Box', 'Left', 8); setprop('Box', 'Top', 230); setprop('Box', 'Width', 150); setprop('Box', 'Height', 130);
for ($i = 1; $i <= 6; $i++) {
    createobj('TButton', "BoxButton$i", 'Box');
    setprop("BoxButton$i", 'Left', 5); setprop("BoxButton$i", 'Top', 5 + ($i - 1) * 30);
    setprop("BoxButton$i", 'Caption', "Item $i");
}
createobj('TSplitter', 'Split', 'Demo');
setprop('Split', 'Left', 200); setprop('Split', 'Width', 5); setprop('Split', 'Beveled', true);
setevent('Split', 'OnMoved', 'splittermoved');

createobj('TPanel', 'Main', 'Demo');
setprop('Main', 'Align', 'alClient'); setprop('Main', 'Caption', ''); setprop('Main', 'BevelOuter', 'bvNone');

// A track bar that moves the progress bar.
createobj('TLabel', 'TrackLabel', 'Main');
setprop('TrackLabel', 'Left', 10); setprop('TrackLabel', 'Top', 10);
createobj('TTrackBar', 'Track', 'Main');
setprop('Track', 'Left', 10); setprop('Track', 'Top', 28); setprop('Track', 'Width', 220);
setevent('Track', 'OnChange', 'trackchanged');
createobj('TProgressBar', 'Progress', 'Main');
setprop('Progress', 'Left', 10); setprop('Progress', 'Top', 80); setprop('Progress', 'Width', 220);
setprop('Track', 'Position', 6);
createobj('TBitBtn', 'Step', 'Main');
setprop('Step', 'Left', 240); setprop('Step', 'Top', 74); setprop('Step', 'Caption', 'Step');
setevent('Step', 'OnClick', 'stepclicked');

// An edit with its up-down.
createobj('TEdit', 'Count', 'Main');
setprop('Count', 'Left', 10); setprop('Count', 'Top', 110); setprop('Count', 'Width', 80);
createobj('TUpDown', 'CountUpDown', 'Main');
setpropasprop('CountUpDown', 'Associate', 'Count', '');
setprop('CountUpDown', 'Max', 5000); setprop('CountUpDown', 'Increment', 250); setprop('CountUpDown', 'Position', 1250);
setevent('CountUpDown', 'OnClick', 'updownclicked');

// A hot key, bitmap buttons of two kinds and speed buttons of one group.
createobj('THotKey', 'Key', 'Main');
setprop('Key', 'Left', 110); setprop('Key', 'Top', 110); setprop('Key', 'HotKey', 16467);
createobj('TBitBtn', 'Ok', 'Main'); setprop('Ok', 'Kind', 'bkOK');
setprop('Ok', 'Left', 10); setprop('Ok', 'Top', 145);
createobj('TBitBtn', 'Cancel', 'Main'); setprop('Cancel', 'Kind', 'bkCancel');
setprop('Cancel', 'Left', 95); setprop('Cancel', 'Top', 145);
foreach (['A', 'B', 'C'] as $i => $n) {
    createobj('TSpeedButton', "Speed$n", 'Main');
    setprop("Speed$n", 'Caption', $n); setprop("Speed$n", 'GroupIndex', 1);
    setprop("Speed$n", 'Left', 190 + $i * 25); setprop("Speed$n", 'Top', 146);
}
setprop('SpeedB', 'Down', true);

// A month calendar and a circle beside it.
createobj('TMonthCalendar', 'Calendar', 'Main');
setprop('Calendar', 'Left', 10); setprop('Calendar', 'Top', 185);
setprop('Calendar', 'Width', 260); setprop('Calendar', 'Height', 180);
setevent('Calendar', 'OnClick', 'daychosen');
createobj('TShape', 'Dot', 'Main'); setprop('Dot', 'Shape', 'stCircle');
setprop('Dot', 'Left', 290); setprop('Dot', 'Top', 10); setprop('Dot', 'Width', 60); setprop('Dot', 'Height', 60);
setprop2('Dot', ['Brush'], 'Color', 65280);

// A page scroller over a row of buttons longer than itself.
createobj('TPageScroller', 'Pager', 'Main');
setprop('Pager', 'Left', 290); setprop('Pager', 'Top', 190); setprop('Pager', 'Width', 230); setprop('Pager', 'Height', 34);
createobj('TPanel', 'Row', 'Pager'); setprop('Row', 'Width', 600); setprop('Row', 'Caption', '');
for ($i = 1; $i <= 8; $i++) {
    createobj('TButton', "RowButton$i", 'Row');
    setprop("RowButton$i", 'Left', ($i - 1) * 75); setprop("RowButton$i", 'Top', 2);
    setprop("RowButton$i", 'Caption', "Page $i");
}
setpropasprop('Pager', 'Control', 'Row', '');
setprop('Pager', 'Position', 80);

// From the other classes: a rich edit, and a colour dialog that paints the circle.
createobj('TRichEdit98', 'Notes', 'Main');
setprop('Notes', 'Left', 290); setprop('Notes', 'Top', 240); setprop('Notes', 'Width', 230); setprop('Notes', 'Height', 125);
callfunc('Notes', 'clear', []);
callfunc2('Notes', ['Lines'], 'add', ['A rich edit: type here.']);
callfunc2('Notes', ['Lines'], 'add', ['The tool bar, the splitter and the track bar report to the line below.']);
setprop('Notes', 'WordWrap', true);
createobj('TColorDialog', 'Colours', 'Demo');
function pickcolour($sender) {
    setprop('Colours', 'Color', getprop2('Dot', ['Brush'], 'Color'));
    callfunc('Colours', 'execute', []);
    setprop2('Dot', ['Brush'], 'Color', getprop('Colours', 'Color'));
}
createobj('TBitBtn', 'PickColour', 'Main');
setprop('PickColour', 'Left', 360); setprop('PickColour', 'Top', 25); setprop('PickColour', 'Width', 90);
setprop('PickColour', 'Caption', 'Colour...');
setevent('PickColour', 'OnClick', 'pickcolour');

// An image drawn through its canvas: three slices of a pie, a curve and a caption.
createobj('TImage', 'Chart', 'Main');
setprop('Chart', 'Left', 10); setprop('Chart', 'Top', 375); setprop('Chart', 'Width', 510); setprop('Chart', 'Height', 100);
function chartbrush($colour) { setprop2('Chart', ['Canvas', 'Brush'], 'Color', $colour); }
chartbrush(255); callfunc2('Chart', ['Canvas'], 'pie', [10, 5, 100, 95, 100, 50, 55, 5]);
chartbrush(65280); callfunc2('Chart', ['Canvas'], 'pie', [10, 5, 100, 95, 55, 5, 10, 70]);
chartbrush(16711680); callfunc2('Chart', ['Canvas'], 'pie', [10, 5, 100, 95, 10, 70, 100, 50]);
setprop2('Chart', ['Canvas', 'Pen'], 'Width', 2);
callfunc2('Chart', ['Canvas'], 'polybezier', [120, 80, 200, -20, 280, 140, 360, 40, 420, -10, 460, 90, 500, 50]);
setprop2('Chart', ['Canvas', 'Brush'], 'Style', 'bsClear');
callfunc2('Chart', ['Canvas'], 'textout', [120, 5, 'Drawn through the canvas: pie slices and a curve']);

say('Drag the splitter, move the track bar, click the arrows.');
setprop('Demo', 'Visible', true);
// getprop gives a yes/no property as the text 'True' or 'False'; 18 tells that the program was
// asked to quit (its window was closed).
while (getprop('Demo', 'Visible') == 'True') {
    if (processmessages() == 18) break;
    usleep(10000);
}
?>
