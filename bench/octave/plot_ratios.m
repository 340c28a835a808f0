% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## plot_ratios (png, log1, log2, ...)
## Reads the output of bench_e2e runs (one log per BLAS: a line "BLAS: NAME
## (...)", then a line per case, "LABEL n=N  orvenf ... ratio R") and
## draws the ratios of a handful of representative cases against n, one
## panel per log, into the image PNG; then prints them at n = 100 and 1000
## as a Markdown table, the one in README.md.  Needs gnuplot (octave-cli
## has no other graphics toolkit).
function plot_ratios (png, varargin)
  ## Label of the case in the logs (spaces collapsed), and its name here.
  cases = {"f07adf vs lu(A,'vector')",  "f07adf vs `lu(A,'vector')`"
           "f04arf vs A\\b",            "f04arf vs `A\\b`"
           "f02aaf vs eig(S)",          "f02aaf vs `eig(S)`"
           "f02abf vs [V,D]=eig(S)",    "f02abf vs `[V,D] = eig(S)`"
           "f02agf vs [V,D]=eig(A)",    "f02agf vs `[V,D] = eig(A)`"
           "f01qcf vs qr(A)",           "f01qcf vs `qr(A)`"
           "f02wef vs [U,S,V]=svd(A)",  "f02wef vs `[U,S,V] = svd(A)`"
           "f04adf vs A\\b (complex)",  "f04adf vs `A\\b`, A complex"
           "f02axf vs [V,D]=eig(H)",    "f02axf vs `[V,D] = eig(H)`, H Hermitian"};
  runs = cellfun (@read_log, varargin, "uniformoutput", false);
  runs = [runs{:}];

  warning ("off", "Octave:gnuplot-graphics");
  warning ("off", "Octave:negative-data-log-axis");  # the empty axes' own limits
  graphics_toolkit ("gnuplot");
  ## One panel per log, side by side, and the key to the right of them
  ## (drawn by hand: gnuplot places a legend as it pleases).
  width = 420;  key_width = 320;  height = 440;
  total = width * numel (runs) + key_width;
  h = figure ("visible", "off", "position", [0 0 total height]);
  markers = "o+*xsd^v><";
  colors = lines (rows (cases));
  style = @(c) {"linestyle", "-", "marker", markers(mod (c - 1, numel (markers)) + 1), ...
                "color", colors(c, :), "linewidth", 1.5};
  ratios = [];  # of the cases drawn
  for r = 1:numel (runs)
    for c = 1:rows (cases)
      [~, ratio] = series (runs(r), cases{c, 1});
      ratios = [ratios, ratio];
    endfor
  endfor
  limits = [min(0.5, min (ratios)) / 1.3, max(2, max (ratios)) * 1.3];
  yticks = [0.01 0.02 0.05 0.1 0.2 0.5 1 2 5 10 20 50];
  yticks = yticks(yticks >= limits(1) & yticks <= limits(2));
  for r = 1:numel (runs)
    axes ("position", [((r - 1) * width + 80) / total, 0.13, (width - 110) / total, 0.78]);
    set (gca, "xscale", "log", "yscale", "log");
    hold on;
    sizes = [];
    for c = 1:rows (cases)
      [n, ratio] = series (runs(r), cases{c, 1});
      if (! isempty (n))
        plot (n, ratio, style (c){:});
        sizes = unique ([sizes, n]);
      endif
    endfor
    plot ([min(sizes) max(sizes)] .* [1/1.2 1.2], [1 1], "k--");
    set (gca, "xtick", sizes, "xticklabel", arrayfun (@num2str, sizes, "uniformoutput", false), ...
         "ytick", yticks, "yticklabel", arrayfun (@num2str, yticks, "uniformoutput", false));
    axis ([min(sizes) / 1.2, max(sizes) * 1.2, limits]);
    grid on;
    xlabel ("order n");
    if (r == 1)
      ylabel ("orvenf time / Octave time (below 1: orvenf faster)");
    endif
    title (sprintf ("Octave on %s", runs(r).blas), "interpreter", "none");
  endfor
  axes ("position", [(width * numel (runs)) / total, 0.13, key_width / total, 0.78]);
  hold on;
  for c = 1:rows (cases)
    y = rows (cases) + 1 - c;
    plot ([0.05 0.25], [y y], style (c){:}, "marker", "none");
    plot (0.15, y, style (c){:});
    ## gnuplot reads a backslash as an escape: doubled, it prints one.
    text (0.3, y, strrep (strrep (cases{c, 2}, "`", ""), '\', '\\'), "interpreter", "none");
  endfor
  plot ([0.05 0.25], [0 0], "k--");
  text (0.3, 0, "as fast as Octave", "interpreter", "none");
  axis ([0 2 -3 rows(cases) + 4]);
  axis off;
  print (h, png, "-dpngcairo");  # gnuplot's own PNG terminal, no Ghostscript
  close (h);
  printf ("wrote %s\n", png);

  ## The table: a pair of columns (n = 100, 1000) per log.
  printf ("\n| case |");
  printf (" %s, n = 100 | 1000 |", runs.blas);
  printf ("\n|---|");
  printf ("%s", repmat ("---:|---:|", 1, numel (runs)));
  printf ("\n");
  for c = 1:rows (cases)
    printf ("| %s |", cases{c, 2});
    for r = 1:numel (runs)
      [n, ratio] = series (runs(r), cases{c, 1});
      for size = [100 1000]
        k = find (n == size, 1);
        if (isempty (k))
          printf (" – |");
        else
          printf (" %.2f |", ratio(k));
        endif
      endfor
    endfor
    printf ("\n");
  endfor
endfunction

## The cases of one log: its BLAS, and label, n and ratio of every line.
function run = read_log (file)
  text = fileread (file);
  blas = regexp (text, 'BLAS: ([^(\n]*)', "tokens", "once");
  run.blas = "?";
  if (! isempty (blas))
    run.blas = strtrim (blas{1});
  endif
  lines = regexp (text, '^(.*\S)\s+n=(\d+)\s+orvenf\s+\S+\s+s\s+built-in\s+\S+\s+s\s+ratio\s+(\S+)', ...
                  "tokens", "lineanchors", "dotexceptnewline");
  run.label = cellfun (@(t) regexprep (t{1}, '\s+', ' '), lines, "uniformoutput", false);
  run.n = cellfun (@(t) str2double (t{2}), lines);
  run.ratio = cellfun (@(t) str2double (t{3}), lines);
  ## A ratio printed as 0.00 cannot go on a logarithmic axis.
  keep = run.ratio > 0;
  run.label = run.label(keep);
  run.n = run.n(keep);
  run.ratio = run.ratio(keep);
endfunction

function [n, ratio] = series (run, label)
  k = strcmp (run.label, label);
  [n, order] = sort (run.n(k));
  ratio = run.ratio(k)(order);
endfunction
