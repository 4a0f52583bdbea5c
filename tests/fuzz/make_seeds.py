#!/usr/bin/env python3
# Writes the seed corpora under corpus/<target>/ (run once; the files are kept
# in the repository). Shapes follow the shop's answers and the local files.
# Inputs kept from fuzz runs (edge cases a run once stopped at) sit beside
# them under names of their own; this script leaves those alone.
import base64, json, os, struct

here = os.path.dirname(os.path.abspath(__file__))

def put(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)

def link(obj, pad=False, prefix="corvala://pair?e="):
    raw = base64.urlsafe_b64encode(json.dumps(obj).encode()).decode()
    return prefix + (raw if pad else raw.rstrip("="))

sample = {"v": 1, "endpoint": "https://sklep.example.pl/index.php?fc=module&module=corvalaai&controller=staff", "code": "ab12-cd34"}
put("pairinglink", "plain", link(sample))
put("pairinglink", "padded", link(sample, True))
put("pairinglink", "vendrix", link({"v": 1, "endpoint": "https://shop.example.com:8443/sub/modules/vendrix/staff.php", "code": " x y\n"}))
put("pairinglink", "capitals", "  " + link(sample, prefix="CORVALA://PAIR?x=1&e=") + "\n")
put("pairinglink", "version2", link({"v": 2, "endpoint": "https://a.b/", "code": "c"}))
put("pairinglink", "not-base64", "corvala://pair?e=%%%")

for i, host in enumerate(["sklep.example.pl", "https://Staff@WWW.Sklep.Example.PL:8443/shop/?x=1#y",
                          "shop.example.com.", "[::1]", "zażółć.pl", "www.", "localhost:8080"]):
    put("hostcanon", f"host{i}", host)

for i, (flags, root) in enumerate([(0, "https://sklep.example.pl"), (1, "https://shop.example.com:8443/sub/"),
                                   (2, "http://127.0.0.1:8080/shop"), (6, "http://localhost/a?b=c#d"),
                                   (0, "HTTPS://host/path%20with%20space"), (4, "ftp://x/"), (0, "/relative")]):
    put("endpoint", f"root{i}", bytes([flags]) + struct.pack(">q", 42 + i) + root.encode())

inbox = {"ok": True, "me": "ola", "requests": [{"id": 7, "since": "2024-05-01 10:00:00", "preview": "Dzień dobry, gdzie paczka?", "contact": "jan@example.com", "waiting": True}],
         "active": [{"id": 12, "since": "2024-05-01 10:00:00", "preview": "Dziękuję", "contact": "ola@example.com", "handler": "Ola", "mine": True, "waiting": True, "status": "human"}]}
thread = {"ok": True, "id": 9, "status": "human", "handler": "Ola", "mine": True, "preview": "p",
          "customer": {"label": "Jan", "sections": [{"title": "Zamówienia", "rows": [{"k": "nr", "v": "17"}]}]},
          "messages": [{"id": 1, "role": "assistant", "text": "**hi**", "date": "2024-05-01 10:00:00", "author": "Bot"}]}
history = {"ok": True, "me": "ola", "next_before": 3, "threads": [{"id": 3, "since": "2024-04-01 09:00:00", "updated": "2024-04-01 09:30:00", "status": "closed", "handler": "Ola", "mine": True, "preview": "p", "contact": None, "messages": 4}]}
reply = {"ok": True, "id": 55, "client_id": "c-1"}
info = {"ok": True, "v": 1, "product": "corvalaai", "host": "sklep.example.pl", "name": "Sklep"}
pair = {"ok": True, "device_id": "dev-1", "product": "vendrix", "host": "h", "me": "ola", "max_input": 2000}
bodies = [inbox, thread, history, reply, {"ok": True}, info, pair]
for record, body in enumerate(bodies):
    put("interpret", f"ok{record}", bytes([record, 0, 0]) + json.dumps(body, ensure_ascii=False).encode())
put("interpret", "conflict", bytes([4, 0, 15]) + b'{"ok":false,"error":"err.taken","handler":"Ola","status":"human"}')
put("interpret", "ratelimited", bytes([0, 0, 17]) + b'{"error":"slow down"}')
put("interpret", "html", bytes([5, 2, 18]) + b"<html><body>Forbidden</body></html>")
put("interpret", "redirect", bytes([4, 1, 8]) + b'{"ok":true}')
put("interpret", "okfalse", bytes([6, 1, 0]) + b'{"ok":false}')

later = json.loads(json.dumps(inbox))
later["requests"].append({"id": 8, "preview": "Nowe pytanie", "contact": None})
later["active"][0]["preview"] = "Jeszcze jedno pytanie"
taken = {"ok": True, "requests": [], "active": [dict(later["requests"][0], mine=True, status="human")]}
put("notices", "three-fetches", b"\0".join(json.dumps(x, ensure_ascii=False).encode() for x in [inbox, later, taken]))
put("notices", "duplicates", json.dumps({"ok": True, "requests": [{"id": 1}, {"id": 1}], "active": [{"id": 1, "preview": "a"}, {"id": 1, "preview": "b"}]}) + "\0" + json.dumps({"ok": True, "active": [{"id": 1, "preview": " \n"}]}))

shop = {"deviceId": "dev-1", "host": "sklep.example.pl", "keyId": "kc-7C0D4E1A-0B7E-4F55-9C11-2E6A61A0F3B2", "label": "Laptop Oli",
        "maxInput": 2000, "me": "ola", "pairedAt": "2025-03-14T09:26:53Z", "product": "corvalaAi", "shopRoot": "https://sklep.example.pl/"}
put("shops", "one", json.dumps([shop], indent=2))
put("shops", "two", json.dumps([shop, dict(shop, deviceId="dev-2", product="vendrix", pairedAt="2025-03-14T11:26:53+02:00")], indent=2))
put("shops", "empty", "[]")
put("shops", "bad-entry", json.dumps([dict(shop, maxInput="2000")]))

put("settings", "full", json.dumps({"activeDeviceId": "dev-1", "appearance": "day", "backgroundPollSeconds": 30, "bubbleSeconds": 0, "closeToTray": True,
                                    "customerPanelOpen": False, "enterSends": False, "language": "de", "notifyAllCustomerMessages": True,
                                    "notifyCustomerMessages": True, "notifyNewRequests": True, "notifyShowPreview": False, "notifySound": True,
                                    "notifyStyle": 2, "openWindowOnStart": True, "settingsVersion": 3, "startAtLogin": False, "trayHintShown": True}, indent=2))
put("settings", "old", json.dumps({"settingsVersion": 1, "backgroundPollSeconds": 30, "notifyShowPreview": False, "language": ""}))
put("settings", "types", json.dumps({"notifyStyle": "1", "activeDeviceId": None, "bubbleSeconds": 7.5, "backgroundPollSeconds": 1e300, "appearance": "Day"}))
put("settings", "empty", "{}")

md = {
    "paragraphs": "Dzień dobry,\r\nzamówienie **nr 17** wyszło _wczoraj_.\rPozdrawiam",
    "lists": "Lista:\n- jeden\n  * dwa\n\t+ trzy\n1. pierwszy\n12) drugi\n1234. nie lista",
    "headings": "# Tytuł #\n###### sześć\n####### siedem\n#słowo\n# #",
    "quote": "> cytat\n>\n>> głębiej\n>   wcięty\ntekst",
    "code": "```python\nprint('x')\n    wcięcie\n```\npo kodzie\n```\nbez końca",
    "rules": "---\n* * *\n___\n- -\t-\n--",
    "links": "Zobacz [sklep](https://sklep.example.pl/a?b=1 \"tytuł\") i <mailto:jan@example.com>, www.example.com, javascript:alert(1), [zły](javascript:alert(1)) ![obraz](x.png)",
    "inline": "***mocno i kursywa*** ~~skreślone~~ `kod` \\*nie\\* &amp; &#228; &#x1F600; linia\\\nłamana __pod__ *a*b_c_",
    "unicode": "\u3000\u00a0\t\n\u2022 punkt\n٣. arabskie\nZażółć gęślą jaźń 👩‍👩‍👧",
}
for name, text in md.items():
    put("markdownblocks", name, text)
    put("markdowninline", name, text)
    put("markdownlayout", name, bytes([150, 120]) + text.encode())
put("markdownlayout", "narrow", bytes([0, 1]) + md["links"].encode())
put("markdownlayout", "empty", bytes([100, 100]))

put("windowframe", "qsettings", b'[CorvalaTessaroMain]\ngeometry="@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3\\0\\0\\0\\0\\x1,\\0\\0\\0\\xf1\\0\\0\\x5\\x83\\0\\0\\x3\\xe8)"\n')
put("windowframe", "other-groups", b"[General]\nx=1\n\n[CorvalaTessaroMain]\nstate=2\r\ngeometry = @ByteArray(\\0\\x1\\x30z\\101\\\"q)\r\n\n[Other]\ngeometry=@ByteArray(abc)\n")
put("windowframe", "broken", b"[CorvalaTessaroMain]\ngeometry=@ByteArray(\\x100, \"a)\n")

for i, (zone, stamp) in enumerate([(0, "2024-05-01 10:00:00"), (1, "2024-03-31 02:30:00"), (1, "2024-10-27 02:30:00"),
                                   (3, "2011-12-30 12:00:00"), (4, "2024-10-06 02:15:00"), (0, "2024-02-30 10:00:00"), (0, "2024-05-01T10:00:00")]):
    put("timetext", f"text{i}", bytes([zone, 0, 0, 0, 0, 0]) + stamp.encode())
put("timetext", "fields", bytes([1, 1, 0, 1, 0, 0, 101, 4, 3, 31, 2, 30, 0]))

for i, name in enumerate(["Jan Kowalski", "ola@example.com", "anna.maria_nowak-k@shop.pl", "Jan · Obsługa", "  ", "ßtraße", "👩‍👩‍👧 Zoë", "\u3000x\u3000"]):
    put("avatar", f"name{i}", name)

put("signer", "one", bytes(31) + b"\x01")
put("signer", "order-minus-one", bytes.fromhex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632550"))
put("signer", "order", bytes.fromhex("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551"))
put("signer", "zero", bytes(32))
put("signer", "short", bytes(range(1, 32)))
put("signer", "typical", bytes.fromhex("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721"))
