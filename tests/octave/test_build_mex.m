% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## build_mex.m, run with Octave's mex, builds a module that gives the same
## results as the CMake build's, bit for bit: it is built into a temporary
## folder, then every routine's page tests run with each orvenf call made
## by both modules (package/compare_modules.m).  Its second module, the
## thread count behind orvenf_threads (private/orvenf_threads_mex.mex),
## exports its entry alone and reads and sets the count that the CMake
## build's orvenf_threads sees.
function test_build_mex ()
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  reference = which ("orvenf");
  assert (strcmp (reference(end-3:end), ".mex"), "the CMake build's module is not on the path: %s", reference);
  folder = tempname ();
  mkdir (folder);
  cleanup = onCleanup (@() remove_folder (folder));

  t0 = tic ();
  module = build_from (root, folder);
  printf ("build_mex: %.0f s\n", toc (t0));
  assert (isfile (module), "build_mex made no %s", module);
  [status, symbols] = system (sprintf ("nm -D --defined-only '%s' | awk '{print $3}'", module));
  assert (status == 0 && strcmp (strtrim (symbols), "mexFunction"), ...
          "the module exports more than its entry point:\n%s", symbols);
  check_threads_module (fullfile (folder, "private", "orvenf_threads_mex.mex"));

  pages = dir (fullfile (root, "octave", "f*.m"));
  names = regexprep ({pages.name}, '\.m$', '');
  names = names(! cellfun (@isempty, regexp (names, '^f\d\d[a-z]{2}f$')));
  addpath (fullfile (root, "package"));
  ncalls = compare_modules (module, reference, @() run_pages (names));
  printf ("%d calls from the tests of %d routines: the same bits from both builds\n", ncalls, numel (names));
  assert (numel (names) >= 34 && ncalls >= 3 * numel (names));
endfunction

function module = build_from (root, folder)
  ## build_mex.m sits at the top of the checkout.
  on_path = any (strcmp (strsplit (path (), pathsep ()), root)) || strcmp (pwd (), root);
  if (! on_path)
    addpath (root);
    cleanup = onCleanup (@() rmpath (root));
  endif
  module = build_mex (folder);
endfunction

## The private module, copied under a public name, against orvenf_threads.
function check_threads_module (module)
  assert (isfile (module), "build_mex made no %s", module);
  [status, symbols] = system (sprintf ("nm -D --defined-only '%s' | awk '{print $3}'", module));
  assert (status == 0 && strcmp (strtrim (symbols), "mexFunction"), ...
          "the thread-count module exports more than its entry point:\n%s", symbols);
  folder = tempname ();
  mkdir (folder);
  copyfile (module, fullfile (folder, "threads_probe.mex"));
  addpath (folder);
  saved = getenv ("ORVEN_NUM_THREADS");
  unwind_protect
    before = orvenf_threads ();
    assert (threads_probe (), before);
    assert (threads_probe (5), before);
    assert (orvenf_threads (), 5);
    orvenf_threads (2);
    assert (threads_probe (), 2);
  unwind_protect_cleanup
    setenv ("ORVEN_NUM_THREADS", saved);
    if (isempty (saved))
      unsetenv ("ORVEN_NUM_THREADS");
    endif
    rmpath (folder);
    clear threads_probe;
    remove_folder (folder);
  end_unwind_protect
endfunction

function run_pages (names)
  for k = 1:numel (names)
    [n, nmax] = test (names{k}, "quiet");
    assert (nmax >= 2 && n == nmax, "test %s: %d of %d pass with the module of build_mex", names{k}, n, nmax);
  endfor
endfunction

function remove_folder (folder)
  confirm = confirm_recursive_rmdir (false);
  rmdir (folder, "s");
  confirm_recursive_rmdir (confirm);
endfunction
