# Sourced by tests/system/kill-test and tests/system/crash-points. make_car_fixture
# lays out in $work a game, its CD and the program's folder with a database of
# one placeholder for each stock car, each holding its stock car, an add-on
# built on each after 150 spare add-ons that no placeholder uses (kill_driver
# setup), a store folder that no record names (car09999, never to be touched)
# and a package (car.vtz, made by Python's zipfile) on f50.
# Set before: run, driver, stock_cars (folder names), stock_kb (the size in KB
# of each stock file, one file each), addon_kb (the add-on's skin; its model is
# half as big), package_files (files of 8 KB, 16 KB, ...).
# Sets: game cd app package, and G C A P PF as the driver takes them.
windows_path() { echo "Z:${1//\//\\}\\"; }

make_car_fixture() {
    game="$work/game" cd="$work/cd" app="$work/app" package="$work/package"
    G=$(windows_path "$game") C=$(windows_path "$cd") A=$(windows_path "$app")
    # Stock files of the given sizes; each add-on brings a skin of the same name
    # as a stock file, a model and settings.
    head -c $((512 * 1024)) /dev/urandom > "$work/random"
    mkdir -p "$game/cars" "$cd/Cars" "$app" "$package/files"
    printf 'game' > "$game/NFSHP2.exe"
    printf 'game' > "$cd/NFSHP2.exe"
    local index=0 car file kb store spare n
    for car in "${stock_cars[@]}"; do
        index=$((index + 1))
        mkdir -p "$cd/Cars/$car"
        file=0
        for kb in "${stock_kb[@]}"; do
            head -c $((kb * 1024 - index)) "$work/random" > "$cd/Cars/$car/part$file.viv"
            file=$((file + 1))
        done
    done
    "$run" "$driver" setup "$G" "$C" "$A" > "$work/setup.txt" 2>&1 || { cat "$work/setup.txt"; return 1; }
    index=0
    for car in "${stock_cars[@]}"; do
        index=$((index + 1))
        store=$(printf '%s/cardata/car%05d' "$app" "$index")
        mkdir -p "$store"
        head -c $((addon_kb * 1024 + index)) "$work/random" > "$store/part1.viv"
        head -c $((addon_kb * 512 + index)) "$work/random" > "$store/addon.geo"
        printf 'name=add-on %d\r\n' "$index" > "$store/addon.ini"
    done
    for spare in $(seq 101 250); do
        store=$(printf '%s/cardata/car%05d' "$app" "$spare")
        mkdir -p "$store"
        printf 'spare %d\r\n' "$spare" > "$store/spare.ini"
    done
    cp -r "$cd/Cars/." "$game/cars/"
    mkdir -p "$app/cardata/car09999"
    printf 'kept' > "$app/cardata/car09999/keep.txt"
    for n in $(seq 1 "$package_files"); do head -c $((n * 8 * 1024)) "$work/random" > "$package/files/file$n.dat"; done
    python3 - "$package" <<'PYTHON'
import os, sys, zipfile
root = sys.argv[1]
with zipfile.ZipFile(os.path.join(root, "car.vtz"), "w", zipfile.ZIP_DEFLATED) as z:
    for name in sorted(os.listdir(os.path.join(root, "files"))):
        z.write(os.path.join(root, "files", name), "car/" + name)
    z.comment = b"[vantrell-1]\r\nKill Test Car\r\npackage author\r\nf50"
PYTHON
    rm "$work/random"
    P="$(windows_path "$package")car.vtz"
    PF=$(windows_path "$package/files")
}
