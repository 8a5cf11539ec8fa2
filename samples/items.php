// A window with a tree view, a list view in the report style and a status bar, filled and read
// through indexed property paths. Close the window to end the script.
createobj('TForm', 'Items', '');
setprop('Items', 'Caption', 'Trees, lists and panels');
setprop('Items', 'Width', 560); setprop('Items', 'Height', 320);

createobj('TTreeView', 'Tree', 'Items');
callfunc('Tree', 'setbounds', [8, 8, 180, 250]);
function node($how, $near, $text) { $r = callfunc2('Tree', ['Items'], $how, [$near, $text]); return $r[0]; }
$fruit = node('add', 0, 'Fruit');
node('addchild', $fruit, 'Apple'); node('addchild', $fruit, 'Pear');
$veg = node('add', $fruit, 'Vegetables');
node('addchild', $veg, 'Carrot'); node('addchild', $veg, 'Leek');
callfunc('Tree', 'fullexpand', []);

createobj('TListView', 'List', 'Items');
callfunc('List', 'setbounds', [196, 8, 350, 250]);
setprop('List', 'ViewStyle', 'vsReport');
foreach (['Name', 'Colour', 'Price'] as $i => $caption) {
  callfunc2('List', ['Columns'], 'add', []);
  setordprop('List', ['columns', "items[$i]"], 'Caption', $caption);
}
setordprop('List', ['columns', 'items[0]'], 'Width', '120');
foreach ([['Apple', 'green', '1.20'], ['Pear', 'yellow', '0.90'], ['Carrot', 'orange', '0.40']] as $i => $row) {
  callfunc2('List', ['Items'], 'add', []);
  setordprop('List', ['items', "item[$i]"], 'caption', $row[0]);
  setordprop('List', ['items', "item[$i]", 'subitems[0]'], 'add', $row[1]);
  setordprop('List', ['items', "item[$i]", 'subitems[0]'], 'add', $row[2]);
}
setordprop('List', ['items', 'item[1]'], 'selected', 'True');

createobj('TStatusBar', 'Bar', 'Items');
callfunc2('Bar', ['Panels'], 'add', []); callfunc2('Bar', ['Panels'], 'add', []);
setordprop('Bar', ['panels[0]'], 'Width', '200');
setordprop('Bar', ['panels[0]'], 'Text', 'Nodes: ' . (getordprop('Tree', ['items', 'item[3]'], 'getnextsibling') === -1 ? 'last one found' : '?'));
setordprop('Bar', ['panels[1]'], 'Text', 'Selected: ' . getordprop('List', ['items', 'item[1]'], 'caption')
  . ', ' . getordprop('List', ['items', 'item[1]', 'subitems[1]'], ''));

callfunc('Items', 'showmodal', []);
echo getordprop('Bar', ['panels[1]'], 'Text');
