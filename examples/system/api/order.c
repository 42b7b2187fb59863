/*
 * Prices an order and checks its quantity, keeping no state between calls.
 */
#include "order.h"

int order_price(int quantity, int unit_price)
{
    return quantity * unit_price;
}

int order_in_stock(int quantity)
{
    /* Both ends count: 1 and 100 pass, 0 and 101 do not. */
    return quantity > 0 && quantity <= 100;
}
