int f(int a) { if (a) { x(); } else if (b) y(); else { while (c) do z(); while (d); } for (;;) { switch (a) { case 1: break; default: g(a ? b : c); } } try { h(); } catch (E e) { k(); } }
