% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function module = build_mex (outdir)
% BUILD_MEX  Build the orvenf module with mex, in MATLAB or in Octave.
%
%   build_mex            builds into the folder that holds orvenf.m: inst/
%                        of an unpacked package, build/mex/ of a checkout
%                        (the .m files of octave/ are copied there)
%   build_mex (outdir)   builds into outdir
%   module = build_mex (...) returns the module's file name.
%
% Run it from any folder: it finds the sources beside itself (the top of a
% checkout, or src/orvenf/ of the package).  Then addpath the output folder:
% orvenf.m and the routines' pages there give the help text, and the
% module answers orvenf ('f02aaf', ...).
%
% The module is built as the package's Makefile builds it: the library as
% one unit per family (a generated file that includes every .cpp of
% src/library/<family>/, found by searching, compiled once instead of
% reading the standard headers again for every file), the module core
% (marshal/, gateways/, entry.cpp) as one more, the host over the MEX
% interface on its own.  Should two files of a family define the same name
% in their own anonymous namespaces, their unit does not compile: its two
% halves are tried instead, and so on down to single files.  The flags that shape the results: C++20, -O2,
% no contraction into fused multiply-adds, no fast-math; the vector paths
% are chosen at run time, so no instruction-set flags.  The library's
% parallel parts run on threads of its own (the C++ standard library's), so
% nothing more is linked.  A second, small module, private/orvenf_threads_mex, is the
% function behind orvenf_threads.m (the thread count at the prompt):
% host/threads_octave.cpp over services/threads.cpp.  Needs GCC or Clang
% on x86-64 Linux (or macOS); Windows would need changes.
%
% Octave's mex (mkoctfile --mex) runs this script in the project's tests.
% The branches for MATLAB's mex have never been run: MATLAB cannot be
% installed where orvenf is built and tested.

  here = fileparts (mfilename ('fullpath'));
  in_octave = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
  if nargin < 1 || isempty (outdir)
    outdir = default_outdir (here);
  end
  if ~exist (outdir, 'dir')
    mkdir (outdir);
  end
  objdir = tempname ();
  mkdir (objdir);
  cleanup = onCleanup (@() remove_dir (objdir));

  inc = @(varargin) cellfun (@(d) ['-I' fullfile(here, d)], varargin, 'UniformOutput', false);
  library_includes = inc ('include');
  core_includes = inc (fullfile ('src', 'module'), 'include');
  host_includes = inc (fullfile ('src', 'module'));
  cxxflags = '-O2 -std=c++20 -ffp-contract=off -fno-fast-math -fvisibility=hidden -fvisibility-inlines-hidden -Wno-psabi';

  if in_octave
    % mkoctfile takes its compiler flags from the environment; its own
    % defaults (-g and the rest) are put back afterwards.
    saved = getenv ('CXXFLAGS');
    setenv ('CXXFLAGS', cxxflags);
    restore = onCleanup (@() setenv ('CXXFLAGS', saved));
    flags = {};
  else
    % MATLAB (untested): its own -std is replaced by the later one; -O2
    % alone, without its -DNDEBUG, so the library's checks stay as in the
    % Octave build; -R2017b keeps the separate real and imaginary parts
    % (mxGetPi, mxGetImagData) that the host reads complex arrays through.
    flags = {'-R2017b', ['CXXFLAGS=$CXXFLAGS ' cxxflags], 'CXXOPTIMFLAGS=-O2'};
  end

  % The library, a unit per family.
  library = fullfile (here, 'src', 'library');
  objects = {};
  families = dir (library);
  families = sort ({families([families.isdir]).name});
  for k = 1:numel (families)
    family = families{k};
    if family(1) == '.'
      continue
    end
    sources = find_sources (fullfile (library, family));
    if isempty (sources)
      continue
    end
    objects = [objects, compile_parts(objdir, family, sources, library_includes, flags, in_octave)]; %#ok<AGROW>
  end

  % The module core, and the host.
  module_dir = fullfile (here, 'src', 'module');
  core = [find_sources(fullfile (module_dir, 'marshal')), find_sources(fullfile (module_dir, 'gateways')), ...
          {fullfile(module_dir, 'entry.cpp')}];
  objects{end + 1} = compile (write_unit (objdir, 'module_core', core), core_includes, flags, in_octave, false);
  objects{end + 1} = compile (write_unit (objdir, 'octave_host', {fullfile(module_dir, 'host', 'octave_host.cpp')}), ...
                              host_includes, flags, in_octave, false);
  % The thread-count module's own two objects.
  threads_objects = {compile(write_unit (objdir, 'threads_octave', {fullfile(module_dir, 'host', 'threads_octave.cpp')}), ...
                             library_includes, flags, in_octave, false), ...
                     compile(write_unit (objdir, 'threads', {fullfile(library, 'services', 'threads.cpp')}), ...
                             library_includes, flags, in_octave, false)};
  private = fullfile (outdir, 'private');
  if ~exist (private, 'dir')
    mkdir (private);
  end

  % Link: the entry point is the module's only exported symbol.
  if in_octave
    module = fullfile (outdir, 'orvenf.mex');
    exports = fullfile (module_dir, 'host', 'exports.map');
    libdir = mkoctfile ('-p', 'OCTLIBDIR');
    link = {['-Wl,--version-script=' exports], '-Wl,--no-undefined', ['-L' strtrim(libdir)], '-loctinterp', '-loctave'};
    mex ('-o', module, objects{:}, link{:});
    mex ('-o', fullfile (private, 'orvenf_threads_mex.mex'), threads_objects{:}, link{:});
  else
    % MATLAB (untested): its mex links with its own export map, which
    % already exports mexFunction alone; a second version script would clash.
    mex (flags{:}, '-outdir', outdir, '-output', 'orvenf', objects{:});
    mex (flags{:}, '-outdir', private, '-output', 'orvenf_threads_mex', threads_objects{:});
    module = fullfile (outdir, ['orvenf.' mexext()]);
  end
  fprintf ('built %s\n', module);
end

function outdir = default_outdir (here)
  % An unpacked package: src/orvenf/build_mex.m, its .m files in inst/.
  inst = fullfile (here, '..', '..', 'inst');
  if exist (fullfile (inst, 'orvenf.m'), 'file')
    outdir = inst;
    return
  end
  % A checkout: build/mex/, with the .m files of octave/ beside the module.
  outdir = fullfile (here, 'build', 'mex');
  if ~exist (outdir, 'dir')
    mkdir (outdir);
  end
  pages = dir (fullfile (here, 'octave', '*.m'));
  for k = 1:numel (pages)
    copyfile (fullfile (here, 'octave', pages(k).name), outdir);
  end
end

function files = find_sources (folder)
  % Every .cpp below folder, in a fixed order.
  files = {};
  entries = dir (folder);
  names = sort ({entries.name});
  for k = 1:numel (names)
    name = names{k};
    path = fullfile (folder, name);
    if name(1) == '.'
      continue
    elseif exist (path, 'dir')
      files = [files, find_sources(path)]; %#ok<AGROW>
    elseif numel (name) > 4 && strcmp (name(end-3:end), '.cpp')
      files{end + 1} = path; %#ok<AGROW>
    end
  end
end

function unit = write_unit (objdir, name, sources)
  % One #include line per source, by absolute path, so that each source's
  % own "..." includes resolve from its directory.
  unit = fullfile (objdir, [name '.cpp']);
  fid = fopen (unit, 'w');
  for k = 1:numel (sources)
    fprintf (fid, '#include "%s"\n', strrep (sources{k}, '\', '/'));
  end
  fclose (fid);
end

function objects = compile_parts (objdir, name, sources, includes, flags, in_octave)
  % The sources as one unit, or, when that does not compile, its halves.
  persistent count
  if isempty (count)
    count = 0;
  end
  count = count + 1;
  unit = write_unit (objdir, sprintf ('%s_%d', name, count), sources);
  if numel (sources) == 1
    objects = {compile(unit, includes, flags, in_octave, false)};
    return
  end
  try
    objects = {compile(unit, includes, flags, in_octave, true)};
  catch
    fprintf ('note: %d files of %s do not compile as one unit; compiling them in two parts\n', numel (sources), name);
    half = floor (numel (sources) / 2);
    objects = [compile_parts(objdir, name, sources(1:half), includes, flags, in_octave), ...
               compile_parts(objdir, name, sources(half+1:end), includes, flags, in_octave)];
  end
end

function object = compile (unit, includes, flags, in_octave, first_error_only)
  [objdir, name] = fileparts (unit);
  object = fullfile (objdir, [name '.o']);
  if in_octave
    if first_error_only  % a unit that may not compile: one error is enough
      includes{end + 1} = '-Wfatal-errors';
    end
    mex ('-c', includes{:}, unit, '-o', object);
  else
    % MATLAB (untested): the object is named after the unit, in objdir.
    mex ('-c', flags{:}, includes{:}, unit, '-outdir', objdir);
  end
end

function remove_dir (folder)
  if exist (folder, 'dir')
    confirm = confirm_recursive_rmdir_off ();
    rmdir (folder, 's');
    confirm_recursive_rmdir_restore (confirm);
  end
end

function state = confirm_recursive_rmdir_off ()
  % Octave asks before removing a folder with its contents; MATLAB does not.
  state = [];
  if exist ('OCTAVE_VERSION', 'builtin') ~= 0
    state = confirm_recursive_rmdir (false);
  end
end

function confirm_recursive_rmdir_restore (state)
  if ~isempty (state)
    confirm_recursive_rmdir (state);
  end
end
