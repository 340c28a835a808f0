% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Installs the package TARBALL into a package prefix under the current
## directory, and checks it as a user meets it: pkg install and pkg load
## give a working orvenf whose help is the index and names the version,
## news orvenf shows the NEWS of that version; orvenf_threads reads and
## sets the thread count; every routine the package lists has its help
## page, a demo that runs and tests that pass; pkg test
## orvenf passes; pkg uninstall leaves nothing behind.  Prints a summary
## and exits with status 1 at the first fault.
function check_package (tarball)
  more off;
  try
    check (tarball);
  catch err
    printf ("FAIL package check: %s\n", err.message);
    exit (1);
  end_try_catch
endfunction

function check (tarball)
  prefix = fullfile (pwd (), "octave-packages");
  pkg ("prefix", prefix, prefix);
  pkg ("local_list", fullfile (pwd (), "octave_packages.list"));

  tic ();
  ## -local: a user's install even when the check runs as root.
  pkg ("install", "-local", tarball);
  [desc, flag] = pkg ("describe", "orvenf");
  assert (strcmp (flag{1}, "Not loaded"), "after pkg install: %s", flag{1});
  printf ("pkg install %s: %s %s in %.0f s\n", tarball, desc{1}.name, desc{1}.version, toc ());

  shown = evalc ("news orvenf");
  assert (! isempty (strfind (shown, sprintf ("orvenf %s", desc{1}.version))), ...
          "news orvenf does not show the NEWS of %s:\n%s", desc{1}.version, shown);

  pkg ("load", "orvenf");
  assert (exist ("orvenf") == 3, "after pkg load, orvenf is not the compiled module");
  index = evalc ("help orvenf");
  assert (! isempty (strfind (index, sprintf ("version %s", desc{1}.version))), ...
          "help orvenf does not name version %s", desc{1}.version);
  [ev, ifail] = orvenf ("f02aaf", [2 1; 1 2], 2, 2, 1);
  assert (ev, [1; 3], 4 * eps);
  assert (ifail, 0);
  printf ("pkg load orvenf: %s\n", which ("orvenf"));

  ## The thread count: its page, its private module, get and set, and a
  ## call at two threads that gives the bits of one.
  assert (! isempty (strfind (evalc ("help orvenf_threads"), "ORVEN_NUM_THREADS")), ...
          "help orvenf_threads does not show its page");
  saved = getenv ("ORVEN_NUM_THREADS");
  unwind_protect
    orvenf_threads (1);
    randn ("state", 5);
    a = randn (200);
    [f1, ipiv1, info] = orvenf ("f07adf", a, 200, 200, 200);
    assert (info, 0);
    assert (orvenf_threads (2), 1);
    assert (orvenf_threads (), 2);
    [f2, ipiv2, info2] = orvenf ("f07adf", a, 200, 200, 200);
    assert (isequal (f1, f2) && isequal (ipiv1, ipiv2), "f07adf differs between one and two threads");
  unwind_protect_cleanup
    setenv ("ORVEN_NUM_THREADS", saved);
    if (isempty (saved))
      unsetenv ("ORVEN_NUM_THREADS");
    endif
  end_unwind_protect
  [n, nmax, out] = page_tests ("orvenf_threads");
  assert (nmax >= 2 && n == nmax, "test orvenf_threads: %d of %d pass\n%s", n, nmax, out);
  printf ("orvenf_threads: %d threads by default here, test %d of %d\n", orvenf_threads (), n, nmax);

  functions = [cellfun(@(p) p.functions, desc{1}.provides, "uniformoutput", false){:}];
  routines = functions(! cellfun (@isempty, regexp (functions, '^f\d\d[a-z]{2}f$')));
  assert (numel (routines) >= 8, "the package lists %d routines", numel (routines));
  for k = 1:numel (routines)
    name = routines{k};
    assert (! isempty (regexp (index, ['\n\s*' name '\s'], "once")), ...
            "%s is not in the index of help orvenf", name);
    page = evalc (sprintf ("help %s", name));
    assert (! isempty (regexp (page, ['=[\s.]*' name '\s*\('], "once")), "help %s shows no call form", name);
    shown = evalc (sprintf ("demo %s", name));
    assert (isempty (regexp (shown, 'example \d+: failed', "once")), "demo %s fails:\n%s", name, shown);
    [n, nmax, out] = page_tests (name);
    assert (nmax >= 2 && n == nmax, "test %s: %d of %d pass\n%s", name, n, nmax, out);
    printf ("  %s: help, demo, test %d of %d\n", name, n, nmax);
  endfor

  out = evalc ("pkg ('test', 'orvenf')");
  summary = regexp (out, 'PASS\s+(\d+)\s+FAIL\s+(\d+)', "tokens", "once");
  assert (! isempty (summary), "pkg test orvenf printed no summary:\n%s", out);
  assert (str2double (summary{2}) == 0 && str2double (summary{1}) > 0, ...
          "pkg test orvenf:\n%s", out);
  printf ("pkg test orvenf: PASS %s FAIL %s\n", summary{:});

  keep = getenv ("ORVENF_KEEP_MODULE");
  if (! isempty (keep))  # for a comparison with another build
    copyfile (which ("orvenf"), keep);
    printf ("module kept as %s\n", keep);
  endif

  pkg ("unload", "orvenf");
  pkg ("uninstall", "-local", "orvenf");
  assert (! any (cellfun (@(p) strcmp (p.name, "orvenf"), pkg ("list"))), ...
          "orvenf is still listed after pkg uninstall");
  [status, left] = system (sprintf ("find '%s' -mindepth 1 2>/dev/null", prefix));
  assert (isempty (strtrim (left)), "pkg uninstall left:\n%s", left);
  assert (exist ("orvenf") == 0, "orvenf is still found after pkg uninstall");
  printf ("pkg uninstall orvenf: nothing left in %s\n", prefix);
  printf ("PASS package check (%d routines)\n", numel (routines));
endfunction
