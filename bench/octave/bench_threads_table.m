% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## bench_threads_table (file)
## Prints, as a Markdown table, what the runs of bench_threads wrote to
## FILE: for each case and order, orvenf's time at one thread and at all
## cores and its speedup, the built-in's on OpenBLAS at one thread and at
## all cores (two processes) and its speedup, and the ratio orvenf /
## built-in at all cores (below 1: orvenf is faster).  Wall times, with the
## processor time at all cores over that at one thread (the cost of the
## threads: 1 when they add no work) for both.
function bench_threads_table (file)
  lines = strsplit (strtrim (fileread (file)), "\n");
  rows = cellfun (@(l) strsplit (l, "|"), lines, "uniformoutput", false);
  keys = cellfun (@(r) [r{1} "|" r{2}], rows, "uniformoutput", false);
  [~, first] = unique (keys, "first");
  order = sort (first);
  printf ("| case | n | orvenf 1 thread | all cores | speedup | cpu ratio | OpenBLAS 1 thread | all cores | speedup | cpu ratio | orvenf/built-in, all cores |\n");
  printf ("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for k = order(:)'
    mine = rows(strcmp (keys, keys{k}));
    ours = NaN (2, 2);
    builtin = NaN (2, 2);   # rows: 1 thread, all cores; columns: wall, cpu
    for r = 1:numel (mine)
      v = str2double (mine{r}(5:end));   # cores, ours 1 (wall cpu), ours N, built-in
      cores = v(1);
      blas = str2double (mine{r}{4});
      if (str2double (mine{r}{3}))
        ours = [v(2:3); v(4:5)];
      endif
      if (blas == 1)
        builtin(1, :) = v(6:7);
      elseif (blas == cores)
        builtin(2, :) = v(6:7);
      endif
    endfor
    printf ("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", mine{1}{1}, mine{1}{2}, ...
            seconds (ours(1, 1)), seconds (ours(2, 1)), fixed (ours(1, 1) / ours(2, 1)), ...
            fixed (ours(2, 2) / ours(1, 2)), seconds (builtin(1, 1)), seconds (builtin(2, 1)), ...
            fixed (builtin(1, 1) / builtin(2, 1)), fixed (builtin(2, 2) / builtin(1, 2)), ...
            fixed (ours(2, 1) / builtin(2, 1)));
  endfor
endfunction

function text = seconds (t)
  if (isnan (t))
    text = "–";
  else
    text = sprintf ("%.3g s", t);
  endif
endfunction

function text = fixed (x)
  if (isnan (x))
    text = "–";
  else
    text = sprintf ("%.2f", x);
  endif
endfunction
