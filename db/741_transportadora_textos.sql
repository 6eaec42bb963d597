-- Carrier window: the e-mail text a carrier may be sent (notification
-- process 3, "carrier") for the demo.
INSERT INTO kavro.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (3, 'Transportadora', 'logistica@quorvane.com.br')
ON CONFLICT DO NOTHING;
INSERT INTO kavro.auto_texto (id_auto_texto, assunto, mensagem, id_processo_notificacao, nome) VALUES
    (741, 'Coleta do pedido <NUMERO_PEDIDO>', 'Prezada transportadora, o pedido <NUMERO_PEDIDO> está pronto para a coleta.', 3,
     'Aviso de coleta')
ON CONFLICT DO NOTHING;
