# Thin wrapper over the CMake presets, so a fresh machine needs one command.
.PHONY: all deps build run test asan bench format clean

EXAMPLE := examples/client-individual.FRM
CUFORM  := build/release/cli/cuform

all: build

deps:
	scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

# The main job: show the sample client's form, the ELS tag lines it produces and its validation.
run: build
	$(CUFORM) show $(EXAMPLE)
	@echo
	$(CUFORM) tags $(EXAMPLE)
	@echo
	$(CUFORM) validate --all $(EXAMPLE) && echo "$(EXAMPLE): passes the ATO's validation"

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test: build
	ctest --preset release
	$(MAKE) asan

bench: build
	for b in build/release/bench/*_bench; do $$b; done

format:
	find engine cli tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
