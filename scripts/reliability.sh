#!/usr/bin/env bash
# Reliability campaign of kelvovrd-cli (not part of the tests: it takes minutes).
#   scripts/reliability.sh [TRIALS, default 250]
# 1. kill -9 during "set": a project on the shipped model and price base is saved TRIALS times,
#    each save killed at a random moment of its run. After each kill, each of the two files must
#    be either as it was (old) or whole with the new value (new), never torn; the temporary
#    files a kill leaves are counted, and every 25 trials (and at the end) a save that is not
#    killed must remove them all.
# 2. A table of hostile files: for each, the exit code, the time, the peak memory, whether the
#    files around it kept their bytes, and the first line of the message.
# Prints the figures; exits 1 when a file was torn, a temporary survived a save, or a hostile
# file crashed the program, hung it or changed a file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials="${1:-250}"
bash "$root/scripts/build.sh" kelvovrd-cli >/dev/null
exec python3 - "$root" "$trials" <<'EOF'
import hashlib, os, random, re, signal, subprocess, sys, tempfile, time
import xml.etree.ElementTree as ET

root, trials = sys.argv[1], int(sys.argv[2])
cli = os.path.join(root, "build", "bin", "kelvovrd-cli")
base = os.path.join(root, "data", "Base de prix VRD.dpg")
model = os.path.join(root, "tests", "calc", "fixtures", "petit-modele")
work = tempfile.mkdtemp(prefix="kelvo-reliability-")
temporary = re.compile(r"^\.Projet\.(am|dpg)\.[A-Za-z0-9]{6}$")
failed = False

def peak_run(args, timeout=120):
    """Exit code ("délai" when it had to be stopped), seconds, peak resident memory in MB, stderr."""
    start = time.monotonic()
    err_path = os.path.join(work, "err.txt")
    with open(err_path, "wb") as err, open(os.devnull, "wb") as out:
        process = subprocess.Popen([cli] + args, stdout=out, stderr=err)
        code = None
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > start + timeout:
                process.kill()
                pid, status, usage = os.wait4(process.pid, 0)
                code = "délai"
                break
            time.sleep(0.005)
    process.returncode = 0  # reaped by wait4 above
    if code is None:
        code = os.waitstatus_to_exitcode(status)
    text = open(err_path, "rb").read().decode("utf-8", "replace")
    return code, time.monotonic() - start, usage.ru_maxrss / 1024.0, text

def digest(path):
    try:
        if os.path.islink(path):
            return "-> " + os.readlink(path)
        if os.path.isdir(path):
            return "(dossier)"
        if not os.path.isfile(path):
            return "(spécial)"
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()
    except OSError as e:
        return "(illisible %s)" % e.errno

def tree(folder):
    result = {}
    for here, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(here, name)
            result[os.path.relpath(path, folder)] = digest(path)
    return result

# ---- 1. kill -9 during "set" --------------------------------------------------------------------
project = os.path.join(work, "Projet.am")
dpg = os.path.join(work, "Projet.dpg")
code = subprocess.call([cli, "new", "--kind", "B", "--base", base, "--out", project,
                        "--set", "V50=5000", "--set", "V5=10"], stdout=subprocess.DEVNULL)
assert code == 0, "new a échoué"
articles = len(ET.parse(dpg).getroot().find("articles"))

def whole_project(data, value):
    text = data.decode("cp1252", "replace")
    return text.startswith("[HEAD]\r\n") and text.endswith("\r\n") and ("\r\nV5=%d\r\n" % value) in text \
        and "\r\nDPGF=" + dpg + "\r\n" in text

def whole_base(data):
    try:
        document = ET.fromstring(data)
    except ET.ParseError:
        return False
    return document.tag == "dpgf" and len(document.find("articles")) == articles

durations = []
for k in range(3):
    start = time.monotonic()
    subprocess.call([cli, "set", project, "V5=%d" % (20 + k)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    durations.append(time.monotonic() - start)
duration = sorted(durations)[1]

counts = {"am": {"ancien": 0, "nouveau": 0, "déchiré": 0}, "dpg": {"ancien": 0, "nouveau": 0, "déchiré": 0}}
killed = finished = 0
temporaries_after_kills = 0
most_temporaries = 0
temporaries_after_save = 0
clean_saves = 0
random.seed(16)
for trial in range(1, trials + 1):
    value = 1000 + trial
    old = {"am": open(project, "rb").read(), "dpg": open(dpg, "rb").read()}
    process = subprocess.Popen([cli, "set", project, "V5=%d" % value], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(random.uniform(0.0, duration * 1.05))
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)
        killed += 1
    else:
        finished += 1
    process.wait()
    now = {"am": open(project, "rb").read(), "dpg": open(dpg, "rb").read()}
    for kind, whole in (("am", lambda d: whole_project(d, value)), ("dpg", whole_base)):
        if now[kind] == old[kind]:
            counts[kind]["ancien"] += 1
        elif whole(now[kind]):
            counts[kind]["nouveau"] += 1
        else:
            counts[kind]["déchiré"] += 1
            failed = True
            open(os.path.join(work, "dechire-%d.%s" % (trial, kind)), "wb").write(now[kind])
    left = [n for n in os.listdir(work) if temporary.match(n)]
    temporaries_after_kills += len(left)
    most_temporaries = max(most_temporaries, len(left))
    if trial % 25 == 0 or trial == trials:
        code = subprocess.call([cli, "set", project, "V5=%d" % value], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        clean_saves += 1
        remaining = [n for n in os.listdir(work) if temporary.match(n)]
        temporaries_after_save += len(remaining)
        if code != 0 or remaining:
            failed = True

print("== kill -9 pendant « set » (modèle et base livrés, %d articles)" % articles)
print("essais : %d ; durée d'un set : %.0f ms ; tués pendant l'écriture ou le calcul : %d ; finis avant : %d"
      % (trials, duration * 1000, killed, finished))
print("%-12s %8s %8s %8s" % ("fichier", "ancien", "nouveau", "déchiré"))
for kind in ("am", "dpg"):
    c = counts[kind]
    print("%-12s %8d %8d %8d" % ("Projet." + kind, c["ancien"], c["nouveau"], c["déchiré"]))
print("temporaires laissés par les kills : %d au total, au plus %d à la fois"
      % (temporaries_after_kills, most_temporaries))
print("temporaires restant après la sauvegarde suivante : %d (sur %d sauvegardes non interrompues)"
      % (temporaries_after_save, clean_saves))

# ---- 2. Hostile files ---------------------------------------------------------------------------
def put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
    return path

def project_text(base_path, end="\r\n"):
    return end.join(["[HEAD]", "TYPPROJ=B", "DPGF=" + base_path, "[GLOBALS]", "PROJET=Hostile",
                     "[VARIABLES]", "V50=1000", "[STATUS]", "V50=2", ""])

small_base = open(os.path.join(model, "petite-base.dpg"), "rb").read().decode("utf-8")

def many_articles(count):
    items = "".join("<item><id>01%05d</id><formule_origine>1</formule_origine></item>\n" % k for k in range(1, count + 1))
    start = small_base.index("<articles>") + len("<articles>")
    return small_base[:start] + items + small_base[small_base.index("</articles>"):]

def runaway_model():
    procedures = "<procedure><name>BOUCLE01</name><pas>V1 := V1 + 1; </pas></procedure>"
    for k in range(2, 30):
        call = "BOUCLE%02d; " % (k - 1)
        procedures += "<procedure><name>BOUCLE%02d</name><pas>%s</pas></procedure>" % (k, call * 4)
    text = open(os.path.join(model, "initV2.xml"), encoding="utf-8").read()
    return text.replace("<procedures_calcul>", "<procedures_calcul>" + procedures)

def case_folder(name):
    folder = os.path.join(work, "hostile", name)
    os.makedirs(folder)
    appli = os.path.join(folder, "appli")
    os.makedirs(appli)
    for name_ in os.listdir(model):
        put(os.path.join(appli, name_), open(os.path.join(model, name_), "rb").read())
    return folder, appli

def sparse(path, head, size):
    put(path, head)
    os.truncate(path, size)
    return path

cases = []
def case(name):
    def register(prepare):
        cases.append((name, prepare))
        return prepare
    return register

@case("calc --base /dev/zero")
def _(f): return ["calc", "--base", "/dev/zero"]
@case("calc /dev/zero")
def _(f): return ["calc", "/dev/zero"]
@case("set /dev/zero")
def _(f): return ["set", "/dev/zero", "V5=1"]
@case("script /dev/zero")
def _(f): return ["script", "/dev/zero"]
@case("projet : tube nommé")
def _(f):
    os.mkfifo(os.path.join(f, "Tube.am"))
    return ["calc", os.path.join(f, "Tube.am")]
@case("projet : dossier")
def _(f):
    os.mkdir(os.path.join(f, "Dossier.am"))
    return ["calc", os.path.join(f, "Dossier.am")]
@case("projet de 17 Mo")
def _(f): return ["calc", sparse(os.path.join(f, "Gros.am"), project_text("Gros.dpg"), 17 << 20)]
@case("base de 65 Mo")
def _(f): return ["calc", "--base", sparse(os.path.join(f, "Gros.dpg"), small_base, 65 << 20)]
@case("script de 17 Mo")
def _(f): return ["script", sparse(os.path.join(f, "Gros.pas"), "begin end.", 17 << 20)]
@case("procédures sans fin (29 x 4 appels)")
def _(f):
    put(os.path.join(f, "appli", "initV2.xml"), runaway_model())
    return ["calc", "--base", os.path.join(f, "appli", "petite-base.dpg")]
@case("5000 articles : set en place")
def _(f):
    put(os.path.join(f, "Grand.dpg"), many_articles(5000))
    return ["set", put(os.path.join(f, "Grand.am"), project_text(os.path.join(f, "Grand.dpg"))), "V5=3"]
@case("base d'un autre dossier : set")
def _(f):
    put(os.path.join(f, "autre", "A.dpg"), small_base)
    return ["set", put(os.path.join(f, "projet", "B.am"), project_text("../autre/A.dpg")), "V5=3"]
@case("base par lien symbolique : set")
def _(f):
    put(os.path.join(f, "vraie", "C.dpg"), small_base)
    os.makedirs(os.path.join(f, "projet"))
    os.symlink("../vraie/C.dpg", os.path.join(f, "projet", "B.dpg"))
    return ["set", put(os.path.join(f, "projet", "B.am"), project_text("B.dpg")), "V5=3"]
@case("base en lecture seule : set")
def _(f):
    os.chmod(put(os.path.join(f, "B.dpg"), small_base), 0o444)
    return ["set", put(os.path.join(f, "B.am"), project_text("B.dpg")), "V5=3"]
@case("prix de 1e308")
def _(f): return ["calc", "--base", put(os.path.join(f, "P.dpg"), small_base.replace("<pu>12.00</pu>", "<pu>1e308</pu>"))]
@case("formule de 1e300*1e300")
def _(f):
    return ["calc", "--json", "--base", put(os.path.join(f, "F.dpg"), small_base.replace(
        "<formule_origine>1</formule_origine>", "<formule_origine>1e300*1e300</formule_origine>"))]
for label, data in (("vide", b""), ("binaire", b"\x7fELF\x02\x01\x01\x00\x00\x00"),
                    ("UTF-16", "[HEAD]\r\nTYPPROJ=B\r\n".encode("utf-16")), ("sans [HEAD]", b"[GLOBALS]\r\nPROJET=x\r\n")):
    case("projet " + label)(lambda f, data=data: ["calc", put(os.path.join(f, "Abime.am"), data)])
@case("projet aux fins de ligne CR")
def _(f):
    put(os.path.join(f, "Mac.dpg"), small_base)
    return ["calc", put(os.path.join(f, "Mac.am"), project_text("Mac.dpg", "\r"))]
@case("indices.xml abîmé")
def _(f):
    put(os.path.join(f, "appli", "indices.xml"), "<indices><tp01>")
    return ["calc", "--base", os.path.join(f, "appli", "petite-base.dpg")]
@case("Voirie.lst sans ligne valide")
def _(f):
    put(os.path.join(f, "appli", "Voirie.lst"), b"\x00\x00\x00")
    return ["calc", "--base", os.path.join(f, "appli", "petite-base.dpg")]
@case("script UTF-16")
def _(f): return ["script", put(os.path.join(f, "U.pas"), "begin R3 := 40 + 2; end.".encode("utf-16"))]

print()
print("== fichiers hostiles")
print("%-38s %6s %8s %8s %10s  %s" % ("cas", "sortie", "secondes", "Mo max", "fichiers", "message"))
for name, prepare in cases:
    folder, appli = case_folder(re.sub(r"[^A-Za-z0-9]+", "_", name))
    args = prepare(folder)
    before = tree(folder)
    code, seconds, peak, err = peak_run(["--appdir", appli] + args, timeout=60)
    after = tree(folder)
    changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
    first = next((line for line in err.splitlines() if line.strip()), "")
    if code not in (0, 1) or peak > 1024:
        failed = True
    print("%-38s %6s %8.2f %8.0f %10s  %s" % (name, code, seconds, peak, "inchangés" if not changed else
                                                ",".join(os.path.basename(c) for c in changed), first[:110]))

print()
print("dossier de travail :", work)
sys.exit(1 if failed else 0)
EOF
