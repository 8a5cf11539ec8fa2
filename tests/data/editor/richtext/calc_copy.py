# Copies a cell range of a spreadsheet the way the clipboard does and writes one of the
# flavours the copy offers (Calc's own exporters) to a file.
# Usage: python3 calc_copy.py SOURCE.fods RANGE OUT MIMETYPE
# Needs soffice listening on the pipe "qlfixtures" (make_fixtures.sh starts it).
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

source, cells, target, mime = sys.argv[1:5]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for _ in range(120):
    try:
        ctx = resolver.resolve("uno:pipe,name=qlfixtures;urp;StarOffice.ComponentContext")
        break
    except Exception:
        time.sleep(0.5)
else:
    sys.exit("soffice did not answer on the pipe qlfixtures")
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
hidden = PropertyValue()
hidden.Name = "Hidden"
hidden.Value = True
doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (hidden,))
controller = doc.getCurrentController()
controller.select(doc.getSheets().getByIndex(0).getCellRangeByName(cells))
transferable = controller.getTransferable()
flavor = [f for f in transferable.getTransferDataFlavors() if f.MimeType.startswith(mime)][0]
data = transferable.getTransferData(flavor)
if isinstance(data, str):  # the text flavours arrive as strings
    data = data.encode("utf-8")
elif isinstance(data, uno.ByteSequence):
    data = data.value
with open(target, "wb") as out:
    out.write(bytes(data))
doc.close(True)
desktop.terminate()
