/* The order API of the system example: a client prices an order, a server checks the stock. */
#ifndef ORDER_H
#define ORDER_H

int order_price(int quantity, int unit_price);
int order_in_stock(int quantity);

#endif
